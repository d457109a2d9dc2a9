// The Password dialog and the program's password provider: the line naming the file, the masked
// edit box, and the bytes of what was typed: in the name code page first, then in the others.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <optional>
#include <string>
#include <vector>

#include "framework/command_ids.h"
#include "shell/dialogs/password_dlg.h"
#include "shell/password_dialog_provider.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "view/resource_ids.h"

namespace {

using dialogs_test::DialogEnvironment;
using test_support::PrintTo;
using test_support::ScopedEnv;

TEST(PasswordDialog, NamesTheFileAndMasksTheEditBox) {
    DialogEnvironment env;
    CPasswordDlg dialog(u"说明.txt", false);
    bool masked = false;
    const dialogs_test::DialogRun run = env.Run(dialog, [&](framework::CDialog& shown) {
        const auto* edit =
            qobject_cast<QLineEdit*>(shown.GetDlgItem(ids::IDC_PASSWORD_TEXT)->GetSafeHwnd());
        masked = edit != nullptr && edit->echoMode() == QLineEdit::Password;
        shown.SetDlgItemText(ids::IDC_PASSWORD_TEXT, u"typed");
    });

    EXPECT_EQ(run.title, u"Password");
    EXPECT_EQ(run.Text(ids::IDC_PASSWORD_PROMPT), u"说明.txt is encrypted. Enter its password:");
    EXPECT_TRUE(masked);
    EXPECT_EQ(run.result, framework::IDOK);
    EXPECT_EQ(dialog.TakePassword(), u"typed");
    EXPECT_EQ(dialog.TakePassword(), u"") << "handed over once";
}

TEST(PasswordDialog, AfterAWrongAnswerSaysSo) {
    DialogEnvironment env;
    CPasswordDlg dialog(u"a.txt", true);
    const dialogs_test::DialogRun run = env.Run(dialog, {}, false);
    EXPECT_EQ(run.Text(ids::IDC_PASSWORD_PROMPT), u"Wrong password for a.txt. Enter it again:");
    EXPECT_EQ(run.result, framework::IDCANCEL);
}

// A masked edit box reports no text to anyone who describes the dialog, even once typed into.
TEST(PasswordDialog, DescribesNoTextOfTheEditBox) {
    DialogEnvironment env;
    CPasswordDlg dialog(u"a.txt", false);
    std::vector<framework::DialogField> fields;
    env.Run(dialog, [&](framework::CDialog& shown) {
        shown.SetDlgItemText(ids::IDC_PASSWORD_TEXT, u"typed");
        fields = shown.DescribeFields();
    });
    for (const framework::DialogField& field : fields) {
        EXPECT_NE(field.text, u"typed") << "control " << field.id;
    }
    EXPECT_FALSE(fields.empty());
}

struct ProviderCase {
    const char* name;
    const char* codePage;                           // DUNMERE_ACP
    std::string entryName;                          // name bytes in that code page
    std::u16string prompt;                          // the line naming the file
    std::optional<std::u16string> typed;            // nothing: Cancel
    std::optional<std::vector<std::string>> forms;  // the likeliest first
};

std::ostream& operator<<(std::ostream& out, const ProviderCase& c) {
    return out << c.name;
}

class PasswordProviderTest : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(PasswordProviderTest, AsksWithTheFileNameAndGivesTheCodePagesBytes) {
    const ProviderCase& row = GetParam();
    DialogEnvironment env;
    ScopedEnv acp("DUNMERE_ACP", row.codePage);
    const std::u16string typed = row.typed.value_or(u"");
    env.Host().QueueDialogAnswer({[typed](framework::CDialog& dialog) {
                                      dialog.SetDlgItemText(ids::IDC_PASSWORD_TEXT, typed);
                                  },
                                  row.typed.has_value()});

    shell::PasswordDialogProvider provider;
    const auto answer = provider.AskPassword(
        {row.entryName, static_cast<std::uint32_t>(std::stoul(row.codePage))}, false);

    ASSERT_EQ(env.Host().Log().size(), 1u);
    const auto& fields = env.Host().Log()[0].fields;
    const auto prompt = std::find_if(fields.begin(), fields.end(), [](const auto& field) {
        return field.id == ids::IDC_PASSWORD_PROMPT;
    });
    ASSERT_NE(prompt, fields.end());
    EXPECT_EQ(dialogs_test::Utf8(prompt->text), dialogs_test::Utf8(row.prompt));
    EXPECT_EQ(answer, row.forms);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PasswordProviderTest,
    ::testing::Values(
        ProviderCase{"Ascii", "936", "a.txt", u"a.txt is encrypted. Enter its password:", u"s3cret",
                     std::vector<std::string>{"s3cret"}},
        // "芝麻开门" typed, a GBK name (说明.txt): GBK, then Big5 (which lacks 开门), then UTF-8.
        ProviderCase{
            "Gbk", "936", "\xCB\xB5\xC3\xF7.txt", u"说明.txt is encrypted. Enter its password:",
            u"芝麻开门",
            std::vector<std::string>{"\xD6\xA5\xC2\xE9\xBF\xAA\xC3\xC5", "\xAA\xDB\xB3\xC2??",
                                     "\xE8\x8A\x9D\xE9\xBA\xBB\xE5\xBC\x80\xE9\x97\xA8"}},
        // "密碼" in Big5; a character Big5 lacks (开) becomes '?', as every conversion does.
        ProviderCase{"Big5", "950", "a.txt", u"a.txt is encrypted. Enter its password:", u"密碼开",
                     std::vector<std::string>{"\xB1\x4B\xBD\x58?", "\xC3\xDC\xB4\x61\xBF\xAA",
                                              "\xE5\xAF\x86\xE7\xA2\xBC\xE5\xBC\x80"}},
        // An archive whose names are UTF-8 takes the password in UTF-8 first.
        ProviderCase{
            "Utf8", "65001", "\xE8\xAF\xB4\xE6\x98\x8E.txt",
            u"说明.txt is encrypted. Enter its password:", u"芝麻开门",
            std::vector<std::string>{"\xE8\x8A\x9D\xE9\xBA\xBB\xE5\xBC\x80\xE9\x97\xA8",
                                     "\xD6\xA5\xC2\xE9\xBF\xAA\xC3\xC5", "\xAA\xDB\xB3\xC2??"}},
        ProviderCase{"EmptyIsAPassword", "936", "a.txt", u"a.txt is encrypted. Enter its password:",
                     u"", std::vector<std::string>{""}},
        ProviderCase{"Cancel", "936", "a.txt", u"a.txt is encrypted. Enter its password:",
                     std::nullopt, std::nullopt}),
    test_support::RowName());

}  // namespace
