/*
 * Follows an application through its life: the start that makes a document, a frame and a view,
 * the ways to close it, and what it leaves in the registry. The tests read the shared world, whose
 * log records teardown steps in order and whose counter tells how often a view had its initial
 * update. Settings such as the command line or a forced failure must be in place before
 * InitInstance, and the main window exists only between a successful start and the close. The last
 * group only parses arguments and starts nothing.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTimer>
#include <string>
#include <vector>

#include "framework/command_line_info.h"
#include "framework/doc_template.h"
#include "framework/recent_file_list.h"
#include "framework/view.h"
#include "platform/registry/registry.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/test_application.h"
#include "tests/support/row_name.h"

namespace {

using namespace framework;
using framework_test::Utf8;

class DocumentTemplateTest : public framework_test::FrameworkTest {
  protected:
    // Declared before the application, which is built on it and is therefore destroyed first.
    framework_test::TestWorld m_world;
    framework_test::TestApp m_app{m_world};
};

TEST_F(DocumentTemplateTest, StartMakesOneDocumentFrameAndView) {
    ASSERT_TRUE(m_app.InitInstance());
    CFrameWnd* frame = m_app.GetMainWnd();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetActiveView(), nullptr);
    ASSERT_NE(frame->GetActiveDocument(), nullptr);
    EXPECT_EQ(frame->GetActiveView()->GetDocument(), frame->GetActiveDocument());
    EXPECT_EQ(frame->GetActiveView()->GetParentFrame(), frame);
    EXPECT_EQ(m_world.initialUpdates, 1);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(Utf8(frame->GetWindowText()), "Test");
    EXPECT_EQ(frame->Widget()->centralWidget(), frame->GetActiveView()->GetSafeHwnd());
    // These strings are the newline-separated parts of the main resource string, counted from 0:
    // part 6 is "Test Document", and part 1, between the first two newlines, is empty.
    EXPECT_EQ(m_app.GetDocTemplate()->GetDocString(DocStringIndex::regFileTypeName),
              u"Test Document");
    EXPECT_EQ(m_app.GetDocTemplate()->GetDocString(DocStringIndex::docName), u"");
}

TEST_F(DocumentTemplateTest, FailedFrameCreationFailsTheStartAndLeavesNothing) {
    m_world.failCreate = true;
    EXPECT_FALSE(m_app.InitInstance());
    EXPECT_EQ(m_app.GetMainWnd(), nullptr);
    EXPECT_EQ(m_app.GetDocTemplate()->GetFrame(), nullptr);
    EXPECT_EQ(m_app.GetDocTemplate()->GetDocument(), nullptr);
    // A view had been made, as "~view" in the log shows, but a failed start must not give it an
    // initial update.
    EXPECT_EQ(m_world.initialUpdates, 0);
    // The same order as an ordinary close: the window goes first, the document last.
    EXPECT_EQ(m_world.log, (std::vector<std::string>{"destroy", "~view", "~frame", "~doc"}));
}

struct CloseRow {
    const char* name;
    // A plain function pointer, so the rows' lambdas cannot capture and get the frame as an
    // argument.
    void (*close)(CFrameWnd&);
    std::vector<std::string> log;
};

using test_support::PrintTo;

class CloseTest : public DocumentTemplateTest, public ::testing::WithParamInterface<CloseRow> {};

// Every way out closes the document, destroys the frame and its view, and ends the loop.
TEST_P(CloseTest, EndsTheApplication) {
    ASSERT_TRUE(m_app.InitInstance());
    m_world.log.clear();
    // The frame is destroyed before this call returns, as the log shows, so the lines below ask
    // the application and never touch the frame again.
    GetParam().close(*m_app.GetMainWnd());
    EXPECT_EQ(m_world.log, GetParam().log);
    EXPECT_EQ(m_app.GetMainWnd(), nullptr);
    EXPECT_EQ(m_app.GetDocTemplate()->GetDocument(), nullptr);
    // The end was requested before the loop began, so Run has to return at once instead of waiting
    // for events.
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_TRUE(m_app.HasEnded());
}

// The last four entries are the same in each row; a low memory request and an exit command only
// put their own entry in front.
INSTANTIATE_TEST_SUITE_P(
    Rows, CloseTest,
    ::testing::Values(CloseRow{"CloseRequest",
                               [](CFrameWnd& f) { f.Close(); },
                               {"destroy", "~view", "~frame", "~doc"}},
                      CloseRow{"CloseButton",
                               [](CFrameWnd& f) { f.GetCommandBar()->PressCloseButton(); },
                               {"destroy", "~view", "~frame", "~doc"}},
                      CloseRow{"WindowSystemClose",
                               [](CFrameWnd& f) { f.Widget()->close(); },
                               {"destroy", "~view", "~frame", "~doc"}},
                      CloseRow{"LowMemoryRequest",
                               [](CFrameWnd& f) { f.DeliverLowMemoryRequest(); },
                               {"hibernate", "destroy", "~view", "~frame", "~doc"}},
                      CloseRow{"ExitFromTheView",
                               [](CFrameWnd& f) { f.SendCommand(ID_APP_EXIT); },
                               {"exit", "destroy", "~view", "~frame", "~doc"}}),
    test_support::RowName());

TEST_F(DocumentTemplateTest, RunLoopEndsWhenTheFrameCloses) {
    ASSERT_TRUE(m_app.InitInstance());
    CFrameWnd* frame = m_app.GetMainWnd();
    // A zero timer fires only when events are processed, so the frame closes inside Run and not
    // before it.
    QTimer::singleShot(0, [frame] { frame->Close(); });
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_EQ(m_app.GetMainWnd(), nullptr);
}

TEST_F(DocumentTemplateTest, ExitWritesTheRecentListBackOnce) {
    ASSERT_TRUE(m_app.InitInstance());
    m_app.AddToRecentFileList(u"\\My Documents\\a.zip");
    m_app.GetMainWnd()->Close();
    EXPECT_EQ(m_app.Run(), 0);
    // Added after the list was written. A second write in ExitInstance would put b.zip into the
    // registry, and the checks below would find it.
    m_app.AddToRecentFileList(u"\\My Documents\\b.zip");
    EXPECT_EQ(m_app.ExitInstance(), 0);

    // A separate list object, so the values come from the registry and not from the application's
    // memory. Its key must be the one the application uses.
    CRecentFileList saved(u"Software\\Dunmere\\Unzip\\Recent File List", u"File%d", 4);
    saved.ReadList();
    EXPECT_EQ(Utf8(saved[0]), "\\My Documents\\a.zip");
    EXPECT_EQ(saved[1], u"");
}

TEST_F(DocumentTemplateTest, CommandLineFileGoesThroughTheStandardOpening) {
    // Must precede InitInstance, which acts on the arguments. The flag is skipped and the path
    // becomes the document to open.
    m_app.SetCommandLine({u"-flag", u"\\My Documents\\a.zip"});
    ASSERT_TRUE(m_app.InitInstance());
    EXPECT_EQ(Utf8(m_app.GetMainWnd()->GetActiveDocument()->GetPathName()),
              "\\My Documents\\a.zip");
    EXPECT_EQ(Utf8((*m_app.GetRecentFileList())[0]), "\\My Documents\\a.zip");
    // Opening a file takes the place of the empty document, so there is still only one initial
    // update.
    EXPECT_EQ(m_world.initialUpdates, 1);
}

TEST_F(DocumentTemplateTest, RegistryKeyIsTheKeyWordAndTheProfile) {
    ASSERT_TRUE(m_app.InitInstance());
    EXPECT_EQ(Utf8(m_app.GetAppRegistryKey()), "Software\\Dunmere\\Unzip");
    EXPECT_EQ(Utf8(m_app.GetRecentFileList()->RegistryKey()),
              "Software\\Dunmere\\Unzip\\Recent File List");
}

TEST_F(DocumentTemplateTest, AppNameDefaultsToTheTitleString) {
    framework_test::TestWorld world;
    framework_test::TestApp unnamed(world);
    // This application is not started, so both names fall back to the title string of the
    // resources, "Test App".
    EXPECT_EQ(Utf8(unnamed.GetAppName()), "Test App");
    EXPECT_EQ(Utf8(unnamed.GetProfileName()), "Test App");
}

struct CommandLineRow {
    const char* name;
    std::vector<std::u16string> arguments;
    CCommandLineInfo::ShellCommand command;
    std::string file;
};

// Needs no resources, host or registry folder, so it does without the framework fixture.
class CommandLineTest : public ::testing::TestWithParam<CommandLineRow> {};

TEST_P(CommandLineTest, ParsesTheArguments) {
    CWinApp app(u"Parser");
    app.SetCommandLine(GetParam().arguments);
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, GetParam().command);
    EXPECT_EQ(Utf8(info.m_strFileName), GetParam().file);
}

// The first argument that is not a flag names the file and later ones are ignored, so c.zip is
// dropped. Only a dash marks a flag here: a leading slash begins a path of the host.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandLineTest,
    ::testing::Values(
        CommandLineRow{"None", {}, CCommandLineInfo::FileNew, ""},
        CommandLineRow{"DevicePath", {u"\\a.zip"}, CCommandLineInfo::FileOpen, "\\a.zip"},
        CommandLineRow{
            "HostPathIsNoFlag", {u"/tmp/a.zip"}, CCommandLineInfo::FileOpen, "/tmp/a.zip"},
        CommandLineRow{
            "FlagsSkipped", {u"-x", u"b.zip", u"c.zip"}, CCommandLineInfo::FileOpen, "b.zip"}),
    test_support::RowName());

}  // namespace
