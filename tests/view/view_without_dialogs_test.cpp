// A view that was made without the shell's dialogs: the commands that need a dialog are still
// offered, and sending one does nothing at all, neither a dialog nor an extraction nor a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/command_ids.h"
#include "framework/command_line_info.h"
#include "framework/doc_template.h"
#include "framework/list_ctrl.h"
#include "framework/resource_module.h"
#include "framework/win_app.h"
#include "shell/dunmere_unzip_doc.h"
#include "shell/main_frame.h"
#include "shell/resources/program_resources.h"
#include "tests/support/host_files.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using test_support::File;
using test_support::ProgramSession;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

// The program's document, frame and view, except that the view is made with no dialogs.
class AppWithoutDialogs : public framework::CWinApp {
  public:
    bool InitInstance() override {
        AddDocTemplate(std::make_unique<framework::CSingleDocTemplate>(
            ids::IDR_MAINFRAME, framework::RuntimeClass<CDunmereUnzipDoc>(),
            framework::RuntimeClass<CMainFrame>(), framework::RuntimeClass<CDunmereUnzipView>()));
        framework::CCommandLineInfo info;
        return ProcessShellCommand(info);
    }
    CDunmereUnzipView* View() const {
        framework::CFrameWnd* frame = GetMainWnd();
        return frame != nullptr ? dynamic_cast<CDunmereUnzipView*>(frame->GetActiveView())
                                : nullptr;
    }
};

// The files under `folder`, at any depth, with their contents: "NAME=DATA", sorted.
QStringList Files(const std::filesystem::path& folder) {
    QStringList names;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        names << QString::fromStdString(entry.path().filename().string() + "=" +
                                        test_support::ReadBytes(entry.path()));
    }
    names.sort();
    return names;
}

struct CommandsThatNeedADialogDoNothingRow {
    std::string name;
    int command;
};

std::vector<CommandsThatNeedADialogDoNothingRow> CommandsThatNeedADialogDoNothingRows() {
    std::vector<CommandsThatNeedADialogDoNothingRow> rows;
    rows.push_back({"View", static_cast<int>(ids::ID_FILE_VIEW)});
    rows.push_back({"Extract", static_cast<int>(ids::ID_FILE_EXTRACT)});
    rows.push_back({"Extract_all", static_cast<int>(ids::ID_FILE_EXTRACT_ALL)});
    rows.push_back({"Comment", static_cast<int>(ids::ID_FILE_COMMENT)});
    rows.push_back({"Property_of_one_file", static_cast<int>(ids::ID_FILE_PROPERTY)});
    rows.push_back({"Property_of_the_archive", static_cast<int>(ids::ID_ARCHIVE_PROPERTY)});
    return rows;
}

class ViewWithoutDialogsTest : public testing::TestWithParam<CommandsThatNeedADialogDoNothingRow> {
};

TEST_P(ViewWithoutDialogsTest, CommandThatNeedsADialogDoesNothing) {
    const auto id = static_cast<framework::CommandId>(GetParam().command);
    ProgramSession session;
    const framework::ScopedResourceModule resources(shell::ProgramResources());
    std::filesystem::create_directories(session.Root() / "documents" / "Out");
    ZipArchive zip{{File("a.txt", "alpha"), File("b.txt", "bravo")}};
    zip.comment = "note";
    const std::filesystem::path archive = session.WriteArchive("plain.zip", zip);
    AppWithoutDialogs app;
    ASSERT_TRUE(app.InitInstance());
    CDunmereUnzipView* view = app.View();
    ASSERT_NE(view, nullptr);
    view->OpenChosenArchive(session.DevicePath(archive));
    ASSERT_TRUE(view->IsArchiveOpened());
    view->GetListCtrl().SetItemState(0, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    framework::CFrameWnd* frame = app.GetMainWnd();
    // The command is offered, so what follows is what sending it does.
    ASSERT_TRUE(frame->IsCommandEnabled(id));
    session.Host().ClearLog();

    frame->SendCommand(id);

    ASSERT_EQ(session.Host().Log().size(), std::size_t{0});
    // View would have extracted its row over the placeholder, Extract into "Out".
    ASSERT_EQ(Files(session.Workspace()), (QStringList{"a.txt=", "b.txt="}));
    ASSERT_EQ(Files(session.Root() / "documents"), QStringList{});
    ASSERT_NE(app.GetMainWnd(), nullptr);
    app.CloseAllDocuments();
}

INSTANTIATE_TEST_SUITE_P(Commands, ViewWithoutDialogsTest,
                         testing::ValuesIn(CommandsThatNeedADialogDoNothingRows()),
                         test_support::RowName());

}  // namespace
