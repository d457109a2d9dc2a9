// Which language the program shows its texts in: the locale settings read as gettext reads
// them, the catalogue chosen for them, and the resources put through the installed catalogue
// (here a small one made in the test, so that the framework is tested without the program's).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <optional>
#include <string>
#include <vector>

#include "framework/translation.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

using framework_test::Utf8;

namespace {

using test_support::PrintTo;

// One case: the settings put into the environment, then the results expected from them. The rows
// are filled by position and the four settings share one type, so swapping two of them still
// compiles and tests something else.
struct LanguagesRow {
    std::string name;
    // In this order the values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG; nullopt stands for a
    // variable without a value.
    std::optional<std::string> language, all, messages, lang;
    std::vector<std::string> languages;
    // nullopt when no catalogue fits, which is also the answer for English.
    std::optional<std::string> catalogue;
};

std::vector<LanguagesRow> LanguagesRows() {
    using std::nullopt;
    std::vector<LanguagesRow> rows;
    rows.push_back({"nothing_set", nullopt, nullopt, nullopt, nullopt, {}, nullopt});
    rows.push_back(
        {"lang_simplified", nullopt, nullopt, nullopt, "zh_CN.UTF-8", {"zh_CN.UTF-8"}, "zh_CN"});
    rows.push_back(
        {"lang_traditional", nullopt, nullopt, nullopt, "zh_TW.UTF-8", {"zh_TW.UTF-8"}, "zh_TW"});
    // The language list keeps the locale as it was written, codeset included; only the choice of
    // catalogue maps zh_HK to zh_TW.
    rows.push_back({"hong_kong_reads_traditional",
                    nullopt,
                    nullopt,
                    nullopt,
                    "zh_HK.UTF-8",
                    {"zh_HK.UTF-8"},
                    "zh_TW"});
    rows.push_back({"singapore_reads_simplified",
                    nullopt,
                    nullopt,
                    nullopt,
                    "zh_SG.GB2312",
                    {"zh_SG.GB2312"},
                    "zh_CN"});
    rows.push_back({"english", nullopt, nullopt, nullopt, "en_US.UTF-8", {"en_US.UTF-8"}, nullopt});
    rows.push_back({"german_has_no_catalogue",
                    nullopt,
                    nullopt,
                    nullopt,
                    "de_DE.UTF-8",
                    {"de_DE.UTF-8"},
                    nullopt});
    // The winning variable replaces the other one: zh_CN.UTF-8 from LANG does not follow as a
    // second choice.
    rows.push_back({"lc_all_wins_over_lang",
                    nullopt,
                    "zh_TW.UTF-8",
                    nullopt,
                    "zh_CN.UTF-8",
                    {"zh_TW.UTF-8"},
                    "zh_TW"});
    rows.push_back({"lc_messages_wins_over_lang",
                    nullopt,
                    nullopt,
                    "zh_CN.UTF-8",
                    "en_US.UTF-8",
                    {"zh_CN.UTF-8"},
                    "zh_CN"});
    rows.push_back({"language_list_first_known",
                    "de:zh_TW:zh_CN",
                    nullopt,
                    nullopt,
                    "en_US.UTF-8",
                    {"de", "zh_TW", "zh_CN"},
                    nullopt});
    // LANGUAGE is split at its colons and takes the place of the locale's own en_US.UTF-8, which
    // is not appended.
    rows.push_back({"language_list_chinese_first",
                    "zh_TW:en",
                    nullopt,
                    nullopt,
                    "en_US.UTF-8",
                    {"zh_TW", "en"},
                    "zh_TW"});
    // A script name with a hyphen and no region has to find its catalogue too.
    rows.push_back({"language_script_names",
                    "zh-Hant",
                    nullopt,
                    nullopt,
                    "en_US.UTF-8",
                    {"zh-Hant"},
                    "zh_TW"});
    // Under the C locale gettext ignores LANGUAGE, and so does the program.
    rows.push_back(
        {"c_locale_ignores_language", "zh_CN", "C", nullopt, "zh_CN.UTF-8", {}, nullopt});
    rows.push_back({"posix_locale", nullopt, nullopt, nullopt, "POSIX", {}, nullopt});
    // The codeset does not stop this from counting as the C locale, so zh_TW in LANGUAGE has no
    // effect.
    rows.push_back({"c_utf8_locale", "zh_TW", nullopt, nullopt, "C.UTF-8", {}, nullopt});
    return rows;
}

class MessageLanguagesTest : public testing::TestWithParam<LanguagesRow> {};

TEST_P(MessageLanguagesTest, FollowTheLocaleSettings) {
    test_support::ScopedEnv env;
    // All four variables are passed on for each row, nullopt included: a value left from the shell
    // that runs the tests would change the result, as in nothing_set, which expects an empty list.
    env.Set("LANGUAGE", GetParam().language);
    env.Set("LC_ALL", GetParam().all);
    env.Set("LC_MESSAGES", GetParam().messages);
    env.Set("LANG", GetParam().lang);

    const std::vector<std::string> languages = framework::MessageLanguages();
    EXPECT_EQ(languages, GetParam().languages);
    // The choice is made from the list just computed, not from the expected one, so a wrong list
    // can fail both checks.
    EXPECT_EQ(framework::CatalogueFor(languages), GetParam().catalogue);
}

INSTANTIATE_TEST_SUITE_P(Locales, MessageLanguagesTest, testing::ValuesIn(LanguagesRows()),
                         test_support::RowName());

// A catalogue of two texts, standing in for the program's.
class TwoTexts final : public QTranslator {
  public:
    // QTranslator calls itself empty until a file is loaded; this one has its texts in code and
    // must say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // A null QString tells Qt that there is no translation here, and the source text is used
        // in the end. A lookup under another context therefore stays untranslated and fails the
        // test below.
        if (QByteArray(context) != framework::kTextContext) {
            return {};
        }
        if (QByteArray(source) == "Open...") {
            return QString::fromUtf8("打开(O)...");
        }
        if (QByteArray(source) == "Name:") {
            return QString::fromUtf8("名称：");
        }
        return {};
    }
};

TEST(Translation, ResourcesGoThroughTheCatalogue) {
    framework::ResourceModule module;
    module.strings = {{1, u"Name:"}, {2, u"Untranslated"}};
    // A popup with a command inside, so that the translation has to descend into nested items.
    module.menus = {{7,
                     {{framework::MenuItemResource::Popup(
                         u"File", {framework::MenuItemResource::Command(10, u"Open...")})}}}};
    framework::DialogTemplate dialog;
    dialog.title = u"Name:";
    dialog.controls.resize(2);
    dialog.controls[0].text = u"_____";
    // List entries are texts of their own, apart from the control's caption.
    dialog.controls[1].initialItems = {u"Open..."};
    module.dialogs = {{100, dialog}};

    TwoTexts catalogue;
    QCoreApplication::installTranslator(&catalogue);
    // The translator is installed only around this call. The checks come after its removal, so the
    // result must hold the translated texts itself.
    const framework::ResourceModule shown = framework::TranslatedResources(module);
    QCoreApplication::removeTranslator(&catalogue);

    EXPECT_EQ(Utf8(shown.strings.at(1)), "名称：");
    EXPECT_EQ(Utf8(shown.strings.at(2)), "Untranslated");
    // The popup's title is not in the catalogue and stays as it is, while the command beneath it
    // is translated.
    EXPECT_EQ(Utf8(shown.menus.at(7).items[0].text), "File");
    EXPECT_EQ(Utf8(shown.menus.at(7).items[0].items[0].text), "打开(O)...");
    EXPECT_EQ(Utf8(shown.dialogs.at(100).title), "名称：");
    EXPECT_EQ(Utf8(shown.dialogs.at(100).controls[0].text), "_____");
    EXPECT_EQ(Utf8(shown.dialogs.at(100).controls[1].initialItems[0]), "打开(O)...");
    // Every text once; the rule is no text to translate.
    std::vector<std::string> texts;
    for (const std::u16string& text : framework::ResourceTexts(module)) {
        texts.push_back(Utf8(text));
    }
    // Order counts: strings, then menus, then dialogs. The dialog adds nothing, as its title
    // "Name:" and its list entry "Open..." have already come from string 1 and the menu.
    EXPECT_EQ(texts, (std::vector<std::string>{"Name:", "Untranslated", "File", "Open..."}));
}

TEST(Translation, NoCatalogueForEnglish) {
    const framework::Translations english(std::vector<std::string>{"en_GB.UTF-8"});
    // Having no catalogue reads as an empty string here, where CatalogueFor gives nullopt.
    EXPECT_EQ(english.Catalogue(), "");
    // TwoTexts knows this text, so the check also relies on that translator no longer being
    // installed.
    EXPECT_EQ(Utf8(framework::Tr(u"Open...")), "Open...");
}

}  // namespace
