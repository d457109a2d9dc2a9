/*
 * Runs message boxes, file dialogs, popup menus and dialogs against the fixture's scripted host,
 * m_host, which answers them without a user. A test queues answers before it makes the calls; each
 * call takes the next answer of its own kind, or a fixed default, and is written to the host's log
 * in call order. An observer, when set, hears the same interactions as they happen. The two
 * parameterised suites at the end need no host: they check how a filter string is split and how
 * one filter is written for Qt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/command_ids.h"
#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/menu.h"
#include "framework/message_box.h"
#include "framework/qt_modal_host.h"
#include "platform/message_box.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"

namespace {

using namespace framework;
using framework::testing::ModalEvent;
using framework_test::FrameworkTest;
using framework_test::Utf8;

class ModalHostTest : public FrameworkTest {};

// Counts what the observer hears, in order.
class RecordingObserver final : public framework::testing::ScriptedModalHost::Observer {
  public:
    // Caption and flags are left out of the entry, so tests that care about them read the host's
    // log instead.
    void OnMessageBox(std::u16string_view text, std::u16string_view, unsigned) override {
        heard.push_back("msgbox " + Utf8(text));
    }
    void OnFileDialog(const FileDialogRequest& request) override {
        heard.push_back("open-dialog " + Utf8(request.filter));
    }
    void OnDialogInitialised(const CDialog& dialog) override {
        heard.push_back("dialog " + std::to_string(dialog.GetTemplateId()));
    }
    void OnDialogClosed(const CDialog& dialog, int result) override {
        heard.push_back("closed " + std::to_string(dialog.GetTemplateId()) + " " +
                        std::to_string(result));
    }
    // `items` holds the labels offered, and an empty `choice` means that nothing was picked,
    // recorded as "none".
    void OnPopupMenu(const std::vector<std::u16string>& items,
                     const std::optional<std::u16string>& choice) override {
        heard.push_back("menu " + std::to_string(items.size()) + " " +
                        (choice ? Utf8(*choice) : std::string("none")));
    }
    std::vector<std::string> heard;
};

// Without queued answers a message box gives IDOK even when it has a Cancel button, a file dialog
// is cancelled and leaves its path empty, a popup menu gives command 0 and a dialog gives IDOK.
TEST_F(ModalHostTest, PlainAnswersWhenNothingIsQueued) {
    EXPECT_EQ(AfxMessageBox(u"hello", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
    CFileDialog open(true, nullptr, nullptr, OFN_HIDEREADONLY, u"Zip Files (*.zip)|*.zip||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_TRUE(open.GetPathName().empty());
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kRowMenu));
    EXPECT_EQ(m_host.TrackPopupMenu(*menu.GetSubMenu(0), {0, 0}, 0), 0u);
    CDialog dialog(framework_test::kTextDialog);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(m_host.Log().size(), 4u);
    EXPECT_EQ(m_host.Log()[0].kind, ModalEvent::Kind::MessageBox);
    EXPECT_EQ(m_host.Log()[1].kind, ModalEvent::Kind::FileDialog);
    EXPECT_EQ(m_host.Log()[2].kind, ModalEvent::Kind::PopupMenu);
    EXPECT_EQ(m_host.Log()[3].kind, ModalEvent::Kind::Dialog);
}

// The message box answer is queued between two file answers, yet the first message box gets it:
// each kind has its own order. A file answer of nullopt is a cancel that uses up its turn.
TEST_F(ModalHostTest, AnswersAreUsedInOrderEachByItsKind) {
    m_host.QueueFileDialogAnswer(u"\\My Documents\\a.zip");
    m_host.QueueMessageBoxAnswer(IDCANCEL);
    m_host.QueueFileDialogAnswer(std::nullopt);
    m_host.QueueFileDialogAnswer(u"\\My Documents\\b.zip");

    EXPECT_EQ(AfxMessageBox(u"first", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox(u"second", MB_OKCANCEL), IDOK);
    std::vector<std::string> chosen;
    // Four dialogs meet three queued answers: a.zip, the queued cancel, b.zip, and then the
    // default cancel once the queue is empty.
    for (int i = 0; i < 4; ++i) {
        CFileDialog open(true);
        chosen.push_back(open.DoModal() == IDOK ? Utf8(open.GetPathName()) : "cancel");
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"\\My Documents\\a.zip", "cancel",
                                                "\\My Documents\\b.zip", "cancel"}));
    EXPECT_EQ(m_host.PendingAnswers(), 0u);
}

TEST_F(ModalHostTest, FileDialogYieldsTheFileNameAfterTheLastBackslash) {
    m_host.QueueFileDialogAnswer(u"\\Storage Card\\zips\\c.zip");
    CFileDialog open(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     u"Zip Files (*.zip)|*.zip||");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(Utf8(open.GetFileName()), "c.zip");
    ASSERT_EQ(m_host.Log().size(), 1u);
    // The log keeps the filter string unparsed, with its closing bars.
    EXPECT_EQ(Utf8(m_host.Log()[0].text), "Zip Files (*.zip)|*.zip||");
    EXPECT_EQ(m_host.Log()[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
}

// The id 4242 yields no text, and the box is still shown and logged, with an empty string. The
// caption comes from the application's title because the caller passes none.
TEST_F(ModalHostTest, MessageBoxByStringIdUsesTheResourceAndTheProgramTitle) {
    EXPECT_EQ(AfxMessageBox(framework_test::kGreetingString, MB_ICONEXCLAMATION), IDOK);
    AfxMessageBox(std::uint32_t{4242});
    ASSERT_EQ(m_host.Log().size(), 2u);
    EXPECT_EQ(Utf8(m_host.Log()[0].text), "File open failure!");
    EXPECT_EQ(Utf8(m_host.Log()[0].caption), "Test App");
    EXPECT_EQ(m_host.Log()[0].flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(m_host.Log()[1].text, u"");
}

TEST_F(ModalHostTest, PlatformBoxesBecomeModalBoxesWhileRouted) {
    {
        // The route works for as long as this object lives, so the inner braces end it before the
        // second half of the test.
        const PlatformMessageBoxRoute route;
        platform::ShowMessageBox(u"Error opening ZIP file", u"r1ivuva",
                                 platform::MessageIcon::Error);
        platform::ShowMessageBox(u"TempPath == null", u"Unzip", platform::MessageIcon::None);
    }
    ASSERT_EQ(m_host.Log().size(), 2u);
    EXPECT_EQ(Utf8(m_host.Log()[0].caption), "r1ivuva");
    EXPECT_EQ(Utf8(m_host.Log()[0].text), "Error opening ZIP file");
    EXPECT_EQ(m_host.Log()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(m_host.Log()[1].flags, MB_OK);

    // Once the route is gone, the platform's boxes no longer reach the host.
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
        [](std::u16string_view, std::u16string_view, platform::MessageIcon) {});
    // The handler set above ignores the box, so the log staying at two entries shows that the host
    // was not asked. The earlier handler is then put back, or later platform boxes would go
    // unheard.
    platform::ShowMessageBox(u"elsewhere", u"x", platform::MessageIcon::Error);
    platform::SetMessageBoxHandler(previous);
    EXPECT_EQ(m_host.Log().size(), 2u);
}

TEST_F(ModalHostTest, ObserverHearsEveryInteraction) {
    RecordingObserver observer;
    // The host is given a pointer to a local object, so it is cleared below before the observer
    // goes out of scope.
    m_host.SetObserver(&observer);
    AfxMessageBox(u"hi");
    CFileDialog open(true, nullptr, nullptr, 0, u"Zip Files (*.zip)|*.zip||");
    open.DoModal();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kRowMenu));
    // Menu answers are given by label; the host looks the label up in the menu and returns that
    // item's command, here 32780.
    m_host.QueuePopupMenuAnswer(u"Property...");
    EXPECT_EQ(m_host.TrackPopupMenu(*menu.GetSubMenu(0), {0, 0}, 0), 32780u);
    // The false ends the dialog with IDCANCEL, which differs from the default IDOK and so proves
    // that the answer was used.
    m_host.QueueDialogAnswer({nullptr, false});
    CDialog dialog(framework_test::kTextDialog);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    m_host.SetObserver(nullptr);
    // A dialog is heard twice, once when initialised and once when closed with its result, 2 for
    // IDCANCEL.
    EXPECT_EQ(observer.heard,
              (std::vector<std::string>{"msgbox hi", "open-dialog Zip Files (*.zip)|*.zip||",
                                        "menu 3 Property...", "dialog 140", "closed 140 2"}));
}

struct FilterRow {
    const char* name;
    std::u16string filter;
    std::vector<std::pair<std::string, std::string>> parsed;
};

using test_support::PrintTo;

class FileFilterTest : public ::testing::TestWithParam<FilterRow> {};

TEST_P(FileFilterTest, SplitsDescriptionsAndPatterns) {
    std::vector<std::pair<std::string, std::string>> parsed;
    for (const FileFilter& filter : ParseFileFilter(GetParam().filter)) {
        parsed.emplace_back(Utf8(filter.description), Utf8(filter.patterns));
    }
    EXPECT_EQ(parsed, GetParam().parsed);
}

// Fields alternate between description and patterns, separated by bars, and the doubled bar at the
// end adds no empty filter. A description with no patterns after it yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileFilterTest,
    ::testing::Values(
        FilterRow{"ZipOnly", u"Zip Files (*.zip)|*.zip||", {{"Zip Files (*.zip)", "*.zip"}}},
        FilterRow{"Two",
                  u"Zip (*.zip)|*.zip|All (*.*)|*.*||",
                  {{"Zip (*.zip)", "*.zip"}, {"All (*.*)", "*.*"}}},
        FilterRow{"Empty", u"", {}}, FilterRow{"MissingPatternDropped", u"Zip Files", {}}),
    test_support::RowName());

struct QtFilterRow {
    const char* name;
    FileFilter filter;
    const char* shown;
};

class QtFilterTest : public ::testing::TestWithParam<QtFilterRow> {};

TEST_P(QtFilterTest, WritesTheFilterTheWayQtReadsIt) {
    EXPECT_EQ(QtFileFilter(GetParam().filter).toStdString(), GetParam().shown);
}

// The patterns field decides what ends up in the parentheses, with semicolons turned into spaces
// as Qt expects. A list already in the description is replaced, not kept beside it:
// "(*.jar;*.epub;...)" becomes "(*.jar *.epub *.cbz)". A description without parentheses gets them
// appended.
INSTANTIATE_TEST_SUITE_P(
    Rows, QtFilterTest,
    ::testing::Values(QtFilterRow{"DescriptionWithPatterns",
                                  {u"Zip Files (*.zip)", u"*.zip"},
                                  "Zip Files (*.zip)"},
                      QtFilterRow{"PatternsTakenFromTheirField",
                                  {u"Archives (*.zip)", u"*.zip;*.jar"},
                                  "Archives (*.zip *.jar)"},
                      QtFilterRow{"BareDescription", {u"All Files", u"*.*"}, "All Files (*.*)"},
                      QtFilterRow{"ListShortenedInTheDescription",
                                  {u"ZIP-based Files (*.jar;*.epub;...)", u"*.jar;*.epub;*.cbz"},
                                  "ZIP-based Files (*.jar *.epub *.cbz)"},
                      QtFilterRow{"EveryName", {u"All Files (*)", u"*"}, "All Files (*)"}),
    test_support::RowName());

}  // namespace
