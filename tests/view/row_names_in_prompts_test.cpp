// The texts that name an entry outside the list name it as its row does: the Password dialog
// that View opens for an encrypted entry, the lines of Test's damaged-files box, and the
// question before Extract writes over a file of that name. The
// archive mixes what an entry's own name can be in a GBK archive: a raw GBK name, a name
// flagged UTF-8, a raw Shift-JIS name carrying its Unicode Path, and two entries of one base
// name, the later one listed under its number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "tests/support/host_files.h"
#include "tests/support/program/program_session.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

namespace {

using test_support::PrintTo;
using test_support::ProgramSession;
using test_support::Utf8;

constexpr std::uint16_t kUtf8Flag = 0x0800;
const std::string kShiftJisBiaoShi = "\x95\x5C\x8E\xA6.txt";  // 表示.txt

// Every entry is encrypted, and no password is given: View asks for it, and Test reports every
// entry as one it could not check, in archive order.
std::vector<test_support::ZipEntry> MixedEntries() {
    std::vector<test_support::ZipEntry> entries = {
        {.name = "\xD6\xD0\xCE\xC4.txt"},  // 中文.txt in GBK
        {.name = "\xF0\x9F\x98\x80\xE8\xA1\xA8\xE6\x83\x85.txt", .extraFlags = kUtf8Flag},
        {.name = kShiftJisBiaoShi,
         .extraField =
             test_support::UnicodePathExtraField("\xE8\xA1\xA8\xE7\xA4\xBA.txt", kShiftJisBiaoShi)},
        {.name = "a/\xCB\xB5\xC3\xF7.txt"},  // a/说明.txt
        {.name = "b/\xCB\xB5\xC3\xF7.txt"},  // b/说明.txt
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].data = "entry " + std::to_string(i) + "\n";
        entries[i].password = "s3cret";
    }
    return entries;
}

struct PromptRow {
    const char* name;
    std::size_t entry;     // its place in MixedEntries
    std::u16string shown;  // the name its row shows
};

class RowNamesInPromptsTest : public testing::TestWithParam<PromptRow> {};

TEST_P(RowNamesInPromptsTest, PasswordDialogTestReportAndReplaceQuestionNameTheRow) {
    const PromptRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const std::filesystem::path zip =
        session.WriteArchive("mixed.zip", {.entries = MixedEntries()});
    session.OpenThroughDialog(session.DevicePath(zip));
    framework::CListCtrl& list = session.View()->GetListCtrl();

    int item = -1;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.GetItemText(i, 0) == row.shown) {
            item = i;
        }
    }
    ASSERT_NE(item, -1) << Utf8(row.shown) << " is not listed";

    // View of the row asks for the password of the entry by its row's name; Cancel.
    list.SetItemState(-1, 0, framework::LVIS_SELECTED);
    list.SetItemState(item, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    session.Host().QueueDialogAnswer({{}, false});
    session.Command(ids::ID_FILE_VIEW);
    std::vector<std::u16string> prompts;
    for (const auto& event : session.Host().Log()) {
        if (event.kind == framework::testing::ModalEvent::Kind::Dialog &&
            event.dialogId == ids::IDD_PASSWORD) {
            for (const framework::DialogField& field : event.fields) {
                if (field.id == ids::IDC_PASSWORD_PROMPT) {
                    prompts.push_back(field.text);
                }
            }
        }
    }
    EXPECT_EQ(Utf8(prompts.empty() ? u"(no Password dialog)" : prompts.back()),
              Utf8(row.shown + u" is encrypted. Enter its password:"));

    // Test, the password declined: every entry is named as not checked, in archive order.
    session.Host().QueueDialogAnswer({{}, false});
    session.Command(ids::ID_ARCHIVE_TEST);
    const std::vector<std::string> boxes = session.MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    const std::string& report = boxes.back();
    std::vector<std::string> lines;
    for (std::size_t start = 0, cut = 0; cut != std::string::npos; start = cut + 1) {
        cut = report.find_first_of("\n|", start);
        lines.push_back(report.substr(start, cut - start));
    }
    // CAPTION|"Damaged files: N of M"|NAME...|ICON
    ASSERT_GT(lines.size(), row.entry + 2) << report;
    EXPECT_EQ(lines[1], "Damaged files: 5 of 5") << report;
    EXPECT_EQ(lines[row.entry + 2], Utf8(row.shown)) << report;

    // Extract of the row into a folder that holds a file of its name asks before writing over
    // it, naming it as the row does; Skip.
    const std::filesystem::path out = session.Root() / "documents" / "out";
    std::filesystem::create_directories(out);
    test_support::WriteBytes(out / Utf8(row.shown), "kept\n");
    session.Host().QueueDialogAnswer(
        {[](framework::CDialog& dialog) { dialog.ChooseComboItem(ids::IDC_FOLDER, u"out"); },
         true});
    session.Host().QueueReplaceAnswer(framework::ReplaceAnswer::Skip);
    session.Command(ids::ID_FILE_EXTRACT);
    std::vector<std::string> asked;
    for (const auto& event : session.Host().Log()) {
        if (event.kind == framework::testing::ModalEvent::Kind::Replace) {
            asked.push_back(Utf8(event.text));
        }
    }
    EXPECT_EQ(asked, std::vector<std::string>{Utf8(row.shown)});
    EXPECT_EQ(test_support::ReadBytes(out / Utf8(row.shown)), "kept\n");
}

INSTANTIATE_TEST_SUITE_P(
    MixedGbkArchive, RowNamesInPromptsTest,
    testing::Values(PromptRow{"RawGbkName", 0, u"\u4E2D\u6587.txt"},
                    PromptRow{"FlaggedUtf8Name", 1, u"\U0001F600\u8868\u60C5.txt"},
                    PromptRow{"UnicodePathName", 2, u"\u8868\u793A.txt"},
                    PromptRow{"FirstOfACollision", 3, u"\u8BF4\u660E.txt"},
                    PromptRow{"NumberedCollision", 4, u"\u8BF4\u660E (2).txt"}),
    test_support::RowName());

}  // namespace
