#pragma once

// The texts the program shows, in the user's language. English is the source and the key: each
// text is looked up by its English form in the program's catalogue for the user's language and
// shows as it is when the catalogue has no entry, or when there is no catalogue (English and
// every language without one). The framework translates where texts reach the screen: the
// resources as the program installs them, the platform's message boxes, and the few texts the
// program's code writes itself (through Tr).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/resource_module.h"

class QTranslator;

namespace framework {

// The context the program's texts are kept under in its catalogues.
inline constexpr char kTextContext[] = "dunmere-unzip";

// `english` in the installed catalogue's language; `english` itself when none translates it.
std::u16string Tr(std::u16string_view english);

// Whether `text` is one a person reads as words: not empty, and not a rule of underscores or
// another text without a letter.
bool IsTranslatable(std::u16string_view text);

// The user's languages for messages, most wanted first, as gettext reads the environment: the
// first of LC_ALL, LC_MESSAGES and LANG that is set is the locale; under the C or POSIX locale
// (or none) there is no language; otherwise LANGUAGE's colon-separated list when it is set, else
// the locale. Each as written ("zh_TW.UTF-8").
std::vector<std::string> MessageLanguages();

// The program's catalogue for `languages`: "zh_CN" for the first language that is Simplified
// Chinese (zh_CN, zh_SG, zh_Hans, zh), "zh_TW" for Traditional (zh_TW, zh_HK, zh_MO, zh_Hant);
// none when a language of another kind comes first, or no language at all.
std::optional<std::string> CatalogueFor(const std::vector<std::string>& languages);

// While it lives, the program's catalogue for `languages` and Qt's own (the buttons and texts of
// Qt's dialogs) are installed in the running Qt application. The program's catalogues are built
// into it (":/i18n/dunmere-unzip_LANG.qm"); Qt's come from Qt's translations folder.
class Translations {
  public:
    explicit Translations(const std::vector<std::string>& languages = MessageLanguages());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The catalogue installed ("zh_CN", "zh_TW"), empty for English.
    const std::string& Catalogue() const { return m_catalogue; }
    // Whether Qt's own catalogue for it was found and installed.
    bool HasQtCatalogue() const { return m_qt != nullptr; }

  private:
    std::string m_catalogue;
    std::unique_ptr<QTranslator> m_program;
    std::unique_ptr<QTranslator> m_qt;
};

// `module` with every text it shows put through Tr: strings, menu items and popups, dialog
// titles, control texts and the items a combo box starts with.
ResourceModule TranslatedResources(const ResourceModule& module);

// Every text of `module` that Tr is asked for by TranslatedResources, each once, in the order
// met: what a catalogue must hold.
std::vector<std::u16string> ResourceTexts(const ResourceModule& module);

}  // namespace framework
