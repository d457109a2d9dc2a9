// The dialog, field, combo, closed and menu lines, printed from real dialogs run through the
// scripted modal host, and the "answer extract-to" answer applied to the real Extract-to dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "driver/program/program_dialog_lines.h"
#include "driver/program/program_extract_to_answer.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/testing/scripted_modal_host.h"
#include "shell/dialogs/comment_dlg.h"
#include "shell/dialogs/extract_to_dlg.h"
#include "shell/resources/program_resources.h"
#include "tests/support/message_recorder.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using framework::testing::ScriptedModalHost;
using test_support::PrintTo;

// Prints the dialog lines as the driver's observer does.
class DialogPrinter final : public ScriptedModalHost::Observer {
  public:
    // Only a reference is kept, so the transcript must outlive the printer.
    explicit DialogPrinter(driver::Transcript& transcript) : m_transcript(transcript) {}
    // Message boxes and file dialogs write nothing here, which keeps the expected transcripts down
    // to the dialog, closed and menu lines.
    void OnMessageBox(std::u16string_view, std::u16string_view, unsigned) override {}
    void OnFileDialog(const framework::FileDialogRequest&) override {}
    // The fields are printed as they stand once the dialog is initialised, before a queued answer
    // changes them. The answer tests rely on this: what the answer causes comes after the field
    // lines.
    void OnDialogInitialised(const framework::CDialog& dialog) override {
        driver::WriteDialogLines(m_transcript, dialog);
    }
    void OnDialogClosed(const framework::CDialog& dialog, int result) override {
        driver::WriteDialogClosedLine(m_transcript, dialog, result);
    }
    void OnPopupMenu(const std::vector<std::u16string>& items,
                     const std::optional<std::u16string>& choice) override {
        driver::WriteMenuLine(m_transcript, items, choice);
    }

  private:
    driver::Transcript& m_transcript;
};

// Main memory with two folders, one card with one folder, and a card without "My Documents".
class DialogLinesTest : public ::testing::Test {
  protected:
    // The environment variables point the documents folder and both cards into the temporary
    // directory, so the dialogs list only folders made here. Cards are given as NAME=PATH pairs
    // joined by semicolons, and the location list shows them in that order.
    DialogLinesTest()
        : m_documents("DUNMERE_MY_DOCUMENTS", (m_root.Path() / "docs").string()),
          m_cards("DUNMERE_STORAGE_CARDS", "CF=" + (m_root.Path() / "cf").string() +
                                               ";Storage Card=" + (m_root.Path() / "sc").string()),
          m_resources(shell::ProgramResources()),
          m_installed(m_host),
          m_transcript(m_out),
          m_printer(m_transcript) {
        std::filesystem::create_directories(m_root.Path() / "docs" / "Personal");
        // The tab in this name makes the transcript's escaping visible in the combo line.
        std::filesystem::create_directories(m_root.Path() / "docs" / "Work\tNotes");
        std::filesystem::create_directories(m_root.Path() / "sc" / "My Documents" / "Music");
        std::filesystem::create_directories(m_root.Path() / "cf");
        m_host.SetObserver(&m_printer);
    }

    // Members are initialised in the order declared here, whatever the constructor's list says.
    // The root must come first because both variables are built from its path; likewise the host
    // precedes its installer, the stream precedes the transcript, and the transcript precedes the
    // printer.
    test_support::TempDir m_root;
    test_support::ScopedEnv m_documents;
    test_support::ScopedEnv m_cards;
    framework::ScopedResourceModule m_resources;
    ScriptedModalHost m_host;
    framework::ScopedModalHost m_installed;
    std::ostringstream m_out;
    driver::Transcript m_transcript;
    DialogPrinter m_printer;
};

// No answer is queued, so the dialog closes with ok on its initial choices, the first location and
// its first folder. A combo line holds the id, the selected text and then the choices joined by
// '|'. The labels share the id 65535, so their order and text tell them apart.
TEST_F(DialogLinesTest, ExtractToPrintsItsFieldsInTemplateOrder) {
    CExtractToDlg dialog;
    dialog.DoModal();

    // Buttons, labels, both lists, the check boxes and the heading with its rule; a tab in a
    // folder name is escaped so the line keeps its fields.
    EXPECT_EQ(m_out.str(),
              "dialog\t134\tSave\n"
              "field\t1\tOK\n"
              "field\t2\tCancel\n"
              "field\t65535\tFolder:\n"
              "combo\t1000\tPersonal\tPersonal|Work\\tNotes\n"
              "field\t65535\tLocation:\n"
              "combo\t1001\tMain Memory\tMain Memory|CF|Storage Card|Archive folder|Other "
              "folder...\n"
              "field\t1016\tKeep folders\n"
              "field\t1017\tOpen the folder when done\n"
              "field\t65535\tExtract to\n"
              "field\t65535\t___________________________________\n"
              "closed\t134\tok\n");
    EXPECT_EQ(dialog.GetDestination(), u"\\My Documents\\Personal");
}

struct AnswerCase {
    const char* name;
    const char* argument;
    // Empty when the dialog ends without ok.
    std::u16string destination;
    std::string tail;  // the transcript after the dialog's own lines
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) {
    return out << c.name;
}

// Takes the parameter through WithParamInterface because DialogLinesTest already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class ExtractToAnswerTest : public DialogLinesTest,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ExtractToAnswerTest, PicksLocationThenFolderThenPressesOk) {
    std::string error;
    // Two kinds of failure go to two places. A malformed argument is reported in `error` straight
    // away, while a location or folder the dialog does not offer is known only once the dialog
    // runs, so that error goes to the transcript.
    auto answer = driver::ParseExtractToAnswer(GetParam().argument, m_transcript, error);
    ASSERT_TRUE(answer) << error;
    // The answer must be queued before DoModal, which runs the dialog to its end.
    m_host.QueueDialogAnswer(std::move(*answer));

    CExtractToDlg dialog;
    dialog.DoModal();

    EXPECT_EQ(dialog.GetDestination(), GetParam().destination);
    const std::string out = m_out.str();
    // The heading's rule is the last field line. The search matches its final three underscores
    // and the newline, and adding 4 skips exactly those characters, leaving what was written
    // afterwards.
    const std::size_t rule = out.find("___\n");
    // Without this stop, npos + 4 would wrap round to 3 and the comparison would run on an
    // unrelated part of the transcript.
    ASSERT_NE(rule, std::string::npos);
    EXPECT_EQ(out.substr(rule + 4), GetParam().tail);
}

// For "Storage Card / Music" the location has to be picked first, because Music exists only on
// that card and is not in the initial folder list. An empty folder part keeps the list's first
// entry, Personal in main memory; CF has no folders, so its destination ends in a backslash. An
// unknown name writes its error line before the closed line, and the dialog ends as cancelled with
// an empty destination.
INSTANTIATE_TEST_SUITE_P(
    Answers, ExtractToAnswerTest,
    ::testing::Values(
        AnswerCase{"card_and_its_folder", "Storage Card / Music",
                   u"\\Storage Card\\My Documents\\Music", "closed\t134\tok\n"},
        AnswerCase{"empty_folder_keeps_the_first", "Main Memory / ", u"\\My Documents\\Personal",
                   "closed\t134\tok\n"},
        AnswerCase{"second_folder", "Main Memory / Work\tNotes", u"\\My Documents\\Work\tNotes",
                   "closed\t134\tok\n"},
        AnswerCase{"card_without_folders", "CF / ", u"\\CF\\My Documents\\", "closed\t134\tok\n"},
        AnswerCase{"cancel", "cancel", u"", "closed\t134\tcancel\n"},
        // A place the dialog does not offer is not replaced by another one: nothing is chosen.
        AnswerCase{"unknown_location", "SD / Music", u"",
                   "error\tthe Extract-to dialog offers no location \"SD\"\n"
                   "closed\t134\tcancel\n"},
        AnswerCase{"unknown_folder", "Storage Card / Video", u"",
                   "error\tthe Extract-to dialog offers no folder \"Video\"\n"
                   "closed\t134\tcancel\n"}),
    test_support::RowName());

TEST(ExtractToAnswerShape, RefusesAnArgumentWithoutSeparator) {
    std::ostringstream out;
    driver::Transcript transcript(out);
    std::string error;
    EXPECT_FALSE(driver::ParseExtractToAnswer("Main Memory", transcript, error));
    EXPECT_NE(error.find("answer extract-to LOCATION / FOLDER"), std::string::npos);
    // The location may not be empty, although the folder may: "CF / " is accepted above.
    EXPECT_FALSE(driver::ParseExtractToAnswer(" / Music", transcript, error));
}

TEST_F(DialogLinesTest, CommentWithoutArchivePrintsNoEmptyFields) {
    test_support::MessageRecorder boxes;
    CCommentDlg dialog(u"");
    dialog.DoModal();

    // The empty text box has no field line.
    EXPECT_EQ(m_out.str(),
              "dialog\t137\t\xE6\xB3\xA8\xE8\xA7\xA3\n"
              "field\t65535\tComment\n"
              "field\t65535\t___________________________________\n"
              "closed\t137\tok\n");
    // The printer ignores message boxes, so the one box shown during this run is checked through
    // the recorder instead of the transcript.
    EXPECT_EQ(boxes.Messages().size(), 1u);
}

// Calls the writer directly, without a popup menu. The items are joined by '|' into one field and
// the choice follows as another; a menu closed without a choice writes "none" there.
TEST(MenuLine, ListsItemsThenTheChoice) {
    std::ostringstream out;
    driver::Transcript transcript(out);
    driver::WriteMenuLine(transcript, {u"Extract all...", u"Comment... (grayed)", u"Property..."},
                          u"Property...");
    driver::WriteMenuLine(transcript, {u"Extract...", u"View...", u"Property..."}, std::nullopt);
    EXPECT_EQ(out.str(),
              "menu\tExtract all...|Comment... (grayed)|Property...\tProperty...\n"
              "menu\tExtract...|View...|Property...\tnone\n");
}

}  // namespace
