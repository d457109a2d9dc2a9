/*
 * Turns the program's English texts into the user's language through Qt's translators. The
 * environment gives a list of languages, the first usable name in it picks a catalogue, and a
 * Translations object keeps that catalogue installed while it lives. Tr looks a text up in
 * whatever is installed at the moment of the call, so resources put through TranslatedResources
 * before the installation stay English.
 */
#include "framework/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "framework/text_qt.h"

namespace framework {
namespace {

// An unset variable and one set to nothing both come back empty, so callers have one case to test.
// The null from getenv must not reach the std::string constructor.
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// "zh_TW.UTF-8@variant" to "zh_TW"; "zh-Hant" to "zh_Hant".
std::string LanguageOnly(std::string language) {
    // With neither mark in the name, find_first_of gives npos and substr keeps the whole name.
    language = language.substr(0, language.find_first_of(".@"));
    std::replace(language.begin(), language.end(), '-', '_');
    return language;
}

// Depth first, parent before children: a popup's caption comes ahead of its items.
void AddTexts(const MenuItemResource& item, std::vector<std::u16string>& texts) {
    texts.push_back(item.text);
    for (const MenuItemResource& child : item.items) {
        AddTexts(child, texts);
    }
}

void TranslateItem(MenuItemResource& item) {
    item.text = Tr(item.text);
    for (MenuItemResource& child : item.items) {
        TranslateItem(child);
    }
}

}  // namespace

std::u16string Tr(std::u16string_view english) {
    // Without an application object nothing is looked up, and the text comes back as it was given.
    if (!IsTranslatable(english) || QCoreApplication::instance() == nullptr) {
        return std::u16string(english);
    }
    // The lookup key is the UTF-8 form of the English text. The array is a named variable because
    // translate reads it through a bare pointer; for a key without an entry it returns the key
    // itself.
    const QByteArray source = ToQString(english).toUtf8();
    const QString shown = QCoreApplication::translate(kTextContext, source.constData());
    return shown.toStdU16String();
}

bool IsTranslatable(std::u16string_view text) {
    // One letter is enough: "____" and "123" give false, "3 files" gives true.
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return QChar(c).isLetter(); });
}

std::vector<std::string> MessageLanguages() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Setting(name);
        if (!locale.empty()) {
            break;
        }
    }
    // The test runs on the shortened name, so "C.UTF-8" counts as C too, and LANGUAGE is then not
    // read at all.
    const std::string plain = LanguageOnly(locale);
    if (plain.empty() || plain == "C" || plain == "POSIX") {
        return {};
    }
    std::vector<std::string> languages;
    const std::string list = Setting("LANGUAGE");
    for (std::size_t start = 0; start < list.size();) {
        // For the last entry find gives npos, which min turns into the list's size. "zh_TW::en"
        // gives "zh_TW" (0 to 5), skips the empty entry at 6 and ends with "en" (7 to 9).
        const std::size_t colon = std::min(list.find(':', start), list.size());
        if (colon > start) {
            languages.push_back(list.substr(start, colon - start));
        }
        start = colon + 1;
    }
    // Also reached when LANGUAGE holds nothing but colons.
    if (languages.empty()) {
        languages.push_back(locale);
    }
    return languages;
}

std::optional<std::string> CatalogueFor(const std::vector<std::string>& languages) {
    // Names are matched whole after LanguageOnly. Nothing cuts "zh_Hans_CN" down to "zh_Hans", so
    // each accepted form needs its own entry.
    static const std::set<std::string> simplified{"zh",      "zh_CN",      "zh_SG",
                                                  "zh_Hans", "zh_Hans_CN", "zh_Hans_SG"};
    static const std::set<std::string> traditional{
        "zh_TW", "zh_HK", "zh_MO", "zh_Hant", "zh_Hant_TW", "zh_Hant_HK", "zh_Hant_MO"};
    for (const std::string& written : languages) {
        const std::string language = LanguageOnly(written);
        if (simplified.contains(language)) {
            return "zh_CN";
        }
        if (traditional.contains(language)) {
            return "zh_TW";
        }
        // The first name that is not empty settles the result: "en" before "zh_CN" gives no
        // catalogue. A name that shortens to nothing, such as ".UTF-8", is passed over.
        if (!language.empty()) {
            // A language the program has no catalogue for: English, as its source.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

Translations::Translations(const std::vector<std::string>& languages) {
    const std::optional<std::string> catalogue = CatalogueFor(languages);
    if (!catalogue || QCoreApplication::instance() == nullptr) {
        return;
    }
    auto program = std::make_unique<QTranslator>();
    if (!program->load(
            QStringLiteral(":/i18n/dunmere-unzip_%1.qm").arg(QString::fromStdString(*catalogue)))) {
        return;
    }
    // Qt does not take ownership of an installed translator, so m_program must hold it until the
    // destructor has removed it. The name is recorded only after a successful load, so a failed
    // one leaves Catalogue() empty.
    QCoreApplication::installTranslator(program.get());
    m_program = std::move(program);
    m_catalogue = *catalogue;

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qt = std::make_unique<QTranslator>();
    // The second name is tried only when the first does not load. If both fail, m_qt stays null
    // and the program's own catalogue remains in use.
    if (qt->load(QStringLiteral("qtbase_") + QString::fromStdString(*catalogue), folder) ||
        qt->load(QStringLiteral("qt_") + QString::fromStdString(*catalogue), folder)) {
        QCoreApplication::installTranslator(qt.get());
        m_qt = std::move(qt);
    }
}

Translations::~Translations() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    if (m_qt) {
        QCoreApplication::removeTranslator(m_qt.get());
    }
    if (m_program) {
        QCoreApplication::removeTranslator(m_program.get());
    }
}

ResourceModule TranslatedResources(const ResourceModule& module) {
    ResourceModule translated = module;
    for (auto& [id, text] : translated.strings) {
        text = Tr(text);
    }
    for (auto& [id, menu] : translated.menus) {
        for (MenuItemResource& item : menu.items) {
            TranslateItem(item);
        }
    }
    for (auto& [id, dialog] : translated.dialogs) {
        dialog.title = Tr(dialog.title);
        for (DialogControl& control : dialog.controls) {
            control.text = Tr(control.text);
            for (std::u16string& item : control.initialItems) {
                item = Tr(item);
            }
        }
    }
    return translated;
}

// Visits the same fields as TranslatedResources. A field added to one must be added to the other,
// or its text would be looked up without being listed for the catalogues.
std::vector<std::u16string> ResourceTexts(const ResourceModule& module) {
    std::vector<std::u16string> texts;
    for (const auto& [id, text] : module.strings) {
        texts.push_back(text);
    }
    for (const auto& [id, menu] : module.menus) {
        for (const MenuItemResource& item : menu.items) {
            AddTexts(item, texts);
        }
    }
    for (const auto& [id, dialog] : module.dialogs) {
        texts.push_back(dialog.title);
        for (const DialogControl& control : dialog.controls) {
            texts.push_back(control.text);
            texts.insert(texts.end(), control.initialItems.begin(), control.initialItems.end());
        }
    }
    std::vector<std::u16string> once;
    std::set<std::u16string> seen;
    for (std::u16string& text : texts) {
        // The letter test comes first, so texts that Tr returns unchanged stay out. insert copies
        // the text into `seen` before the move empties it; "Open", "____", "Open" leaves a single
        // "Open".
        if (IsTranslatable(text) && seen.insert(text).second) {
            once.push_back(std::move(text));
        }
    }
    return once;
}

}  // namespace framework
