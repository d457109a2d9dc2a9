// A view that was made without the shell's dialogs: the commands that need a dialog are still
// offered, and sending one does nothing at all, neither a dialog nor an extraction nor a crash.

#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/command_ids.h"
#include "framework/command_line_info.h"
#include "framework/doc_template.h"
#include "framework/list_ctrl.h"
#include "framework/resource_module.h"
#include "framework/win_app.h"
#include "shell/dunmere_unzip_doc.h"
#include "shell/main_frame.h"
#include "shell/resources/program_resources.h"
#include "tests/support/zip_writer.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/zip_entries.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using test_support::ZipArchive;
using test_view::File;
using test_view::ProgramSession;

namespace {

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

}  // namespace

class ViewWithoutDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void commandsThatNeedADialogDoNothing_data();
    void commandsThatNeedADialogDoNothing();
};

void ViewWithoutDialogsTest::commandsThatNeedADialogDoNothing_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("View") << static_cast<int>(ids::ID_FILE_VIEW);
    QTest::newRow("Extract") << static_cast<int>(ids::ID_FILE_EXTRACT);
    QTest::newRow("Extract all") << static_cast<int>(ids::ID_FILE_EXTRACT_ALL);
    QTest::newRow("Comment") << static_cast<int>(ids::ID_FILE_COMMENT);
    QTest::newRow("Property of one file") << static_cast<int>(ids::ID_FILE_PROPERTY);
    QTest::newRow("Property of the archive") << static_cast<int>(ids::ID_ARCHIVE_PROPERTY);
}

void ViewWithoutDialogsTest::commandsThatNeedADialogDoNothing() {
    QFETCH(int, command);
    const auto id = static_cast<framework::CommandId>(command);
    ProgramSession session;
    const framework::ScopedResourceModule resources(shell::ProgramResources());
    std::filesystem::create_directories(session.Root() / "documents" / "Out");
    ZipArchive zip{{File("a.txt", "alpha"), File("b.txt", "bravo")}};
    zip.comment = "note";
    const std::filesystem::path archive = session.WriteArchive("plain.zip", zip);
    AppWithoutDialogs app;
    QVERIFY(app.InitInstance());
    CDunmereUnzipView* view = app.View();
    QVERIFY(view != nullptr);
    view->OpenChosenArchive(session.DevicePath(archive));
    QVERIFY(view->IsArchiveOpened());
    view->GetListCtrl().SetItemState(0, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    framework::CFrameWnd* frame = app.GetMainWnd();
    // The command is offered, so what follows is what sending it does.
    QVERIFY(frame->IsCommandEnabled(id));
    session.Host().ClearLog();

    frame->SendCommand(id);

    QCOMPARE(session.Host().Log().size(), std::size_t{0});
    // View would have extracted its row over the placeholder, Extract into "Out".
    QCOMPARE(Files(session.Workspace()), (QStringList{"a.txt=", "b.txt="}));
    QCOMPARE(Files(session.Root() / "documents"), QStringList{});
    QVERIFY(app.GetMainWnd() != nullptr);
    app.CloseAllDocuments();
}

QTEST_MAIN(ViewWithoutDialogsTest)
#include "view_without_dialogs_test.moc"
