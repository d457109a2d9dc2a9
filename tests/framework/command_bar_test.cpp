/*
 * Runs the test application and checks its command bar from outside: the item list, tooltips,
 * button pictures, enabled states and the File menu. Start comes before a test touches the bar,
 * because it fills the frame and bar pointers that the helpers go through. Commands then go in by
 * PressButton, SendCommand or a triggered action, and their effects are read from the log in the
 * shared test world. Button states come from the bar's own item list, while pictures and menu
 * entries are read from the Qt widgets underneath.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <string>
#include <vector>

#include "framework/list_view.h"
#include "platform/registry/registry.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/test_application.h"

namespace {

using namespace framework;
using Kind = CCommandBar::ItemKind;
using framework_test::Utf8;

class CommandBarTest : public framework_test::FrameworkTest {
  protected:
    // Each test calls this itself instead of leaving it to SetUp, so a test can write registry
    // values before the application starts.
    void Start() {
        ASSERT_TRUE(m_app.InitInstance());
        m_frame = m_app.GetMainWnd();
        ASSERT_NE(m_frame, nullptr);
        m_bar = m_frame->GetCommandBar();
    }
    // The result points into m_items, which the next call replaces, so use it before calling
    // Button or ButtonEnabled again. Null means that no item of kind Button has this id.
    const CCommandBar::Item* Button(CommandId id) {
        m_items = m_bar->Items();
        for (const auto& item : m_items) {
            if (item.kind == Kind::Button && item.id == id) {
                return &item;
            }
        }
        return nullptr;
    }
    // A button that is not on the bar reads as disabled.
    bool ButtonEnabled(CommandId id) {
        const CCommandBar::Item* item = Button(id);
        return item != nullptr && item->enabled;
    }
    // The widget's text carries the access mark, so the match is on "&File" although the bar's
    // item list gives "File".
    QMenu* FileMenu() {
        for (QToolButton* button : m_bar->Widget()->findChildren<QToolButton*>()) {
            if (button->text() == "&File") {
                return button->menu();
            }
        }
        return nullptr;
    }
    // What the File menu shows once it has asked for its states, as "text:on" / "text:off"; each
    // text marks its access key with '&' and shows a '&' of its own doubled.
    std::vector<std::string> OpenFileMenu() {
        std::vector<std::string> shown;
        QMenu* menu = FileMenu();
        if (menu == nullptr) {
            return shown;
        }
        // Emitting the signal by hand runs the handlers that bring the menu up to date without
        // opening a popup. The actions are read only afterwards, since the recent files may have
        // replaced some of them.
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            // Separators are left out, so an index into the result counts only entries with text.
            if (!action->isSeparator()) {
                shown.push_back(action->text().toStdString() +
                                (action->isEnabled() ? ":on" : ":off"));
            }
        }
        return shown;
    }
    // Looks at the menu as it stands without asking for its states, so call OpenFileMenu first
    // when the entries may have changed. The text must match exactly, '&' marks included.
    QAction* FileAction(const QString& text) {
        for (QAction* action : FileMenu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    // Declared before m_app, which is built from it, so the world is also the last of the two to
    // be destroyed.
    framework_test::TestWorld m_world;
    framework_test::TestApp m_app{m_world};
    CFrameWnd* m_frame = nullptr;
    CCommandBar* m_bar = nullptr;
    std::vector<CCommandBar::Item> m_items;
};

TEST_F(CommandBarTest, ItemsComeInBarOrderWithTheirTooltips) {
    Start();
    const std::vector<CCommandBar::Item> items = m_bar->Items();
    std::vector<std::string> shown;
    for (const auto& item : items) {
        std::string line;
        switch (item.kind) {
            case Kind::Menu:
                line = "menu " + Utf8(item.text);
                break;
            case Kind::Button:
                line = "button " + std::to_string(item.id) + " image " + std::to_string(item.image);
                break;
            case Kind::Separator:
                line = "separator";
                break;
            case Kind::Close:
                line = "close";
                break;
            default:
                line = "other";
                break;
        }
        shown.push_back(line + " tip " + Utf8(item.tooltip));
    }
    // The separator takes no image number: the button before it has image 1 and the one after it
    // image 2. Separator and close button have no tooltip, so their lines end in a space.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "menu File tip File", "button 57601 image 0 tip Open file",
                         "button 57602 image 1 tip Close file", "separator tip ",
                         "button 32774 image 2 tip View selected file",
                         "button 32775 image 3 tip Extract selected files",
                         "button 32776 image 4 tip Extract all files", "close tip "}));
}

TEST_F(CommandBarTest, TooltipsShowOnlyWithTheTooltipsFlag) {
    Start();
    m_bar->SetBarStyle(m_bar->GetBarStyle() & ~CBRS_TOOLTIPS);
    for (const auto& item : m_bar->Items()) {
        EXPECT_EQ(item.tooltip, u"") << static_cast<int>(item.kind);
    }
    // Setting the flag again brings the text back without adding it anew, so hiding tooltips must
    // not discard them.
    m_bar->SetBarStyle(m_bar->GetBarStyle() | CBRS_TOOLTIPS);
    EXPECT_EQ(Utf8(Button(57602)->tooltip), "Close file");
}

TEST_F(CommandBarTest, ButtonImagesAreCutFromTheStrip) {
    Start();
    std::vector<QRgb> colours;
    for (QToolButton* button : m_bar->Widget()->findChildren<QToolButton*>()) {
        // The bar's own overflow button is not one of ours.
        if (button->objectName() != "qt_toolbar_ext_button" && !button->icon().isNull() &&
            button->text().isEmpty()) {
            // Pixel 5,5 lies inside the image's fill, away from the white pixel in the top-left
            // corner of each strip image.
            colours.push_back(button->icon().pixmap(16, 16).toImage().pixel(5, 5));
        }
    }
    EXPECT_EQ(colours, (std::vector<QRgb>{qRgb(200, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 200),
                                          qRgb(200, 200, 0), qRgb(0, 200, 200)}));
}

TEST_F(CommandBarTest, BadImagesAreRefused) {
    Start();
    // The strip is 80 pixels wide and holds five images of 16; a sixth would need 96.
    EXPECT_EQ(m_bar->AddBitmap(framework_test::kStripBitmap, 6), -1);
    EXPECT_EQ(m_bar->AddBitmap(4242, 1), -1);
    // The first field is the image number: 9 is past the five images, so the call fails and leaves
    // no button behind.
    const TBBUTTON beyond[] = {{9, 32777, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1}};
    EXPECT_FALSE(m_bar->AddButtons(beyond));
    EXPECT_EQ(Button(32777), nullptr);
}

TEST_F(CommandBarTest, ButtonStatesFollowTheRulesAndRefreshAfterCommands) {
    Start();
    EXPECT_TRUE(ButtonEnabled(57601));   // handled by the view, no rule
    EXPECT_FALSE(ButtonEnabled(57602));  // rule: only while open
    EXPECT_FALSE(ButtonEnabled(32774));  // rule: only with a selection
    EXPECT_FALSE(ButtonEnabled(32775));  // nobody handles it
    EXPECT_TRUE(ButtonEnabled(32776));   // handled by the application

    // Opening satisfies the rule of the close button. The test asks for no refresh, so the bar
    // must have updated its states after the command.
    m_bar->PressButton(57601);
    EXPECT_EQ(m_world.log, std::vector<std::string>{"open"});
    EXPECT_TRUE(ButtonEnabled(57602));

    // A disabled button takes no tap.
    m_bar->PressButton(32775);
    // Opening a file selects nothing, so this button is still disabled and the log keeps its
    // single entry.
    m_bar->PressButton(32774);
    EXPECT_EQ(m_world.log, std::vector<std::string>{"open"});
}

TEST_F(CommandBarTest, SelectionChangeRefreshesTheBar) {
    Start();
    auto* view = static_cast<CListView*>(m_frame->GetActiveView());
    CListCtrl& list = view->GetListCtrl();
    list.InsertItem(0, u"a.txt", 0);
    // Inserting a row does not select it, which gives a disabled starting point for the change
    // below.
    ASSERT_FALSE(ButtonEnabled(32774));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(ButtonEnabled(32774));
    // The last argument is the mask of bits to change, so a state of 0 clears the selected bit and
    // leaves the others.
    list.SetItemState(0, 0, LVIS_SELECTED);
    EXPECT_FALSE(ButtonEnabled(32774));
}

TEST_F(CommandBarTest, FileMenuAsksForItsStatesBeforeItOpens) {
    Start();
    EXPECT_EQ(OpenFileMenu(),
              (std::vector<std::string>{"&Open...:on", "&Close:off", "&Recent files:off",
                                        "&About...:on", "&Exit:on"}));
    // The command goes through the frame this time, and the new state shows when the menu is asked
    // again.
    m_frame->SendCommand(57601);
    EXPECT_EQ(OpenFileMenu()[1], "&Close:on");
}

TEST_F(CommandBarTest, ChoosingAMenuItemSendsItsCommand) {
    Start();
    OpenFileMenu();
    QAction* about = FileAction("&About...");
    ASSERT_NE(about, nullptr);
    about->trigger();
    EXPECT_EQ(m_world.log, std::vector<std::string>{"about"});
    FileAction("&Exit")->trigger();
    // Exit takes effect before trigger returns: the main window is gone and the document's end is
    // the last thing logged. m_frame and m_bar still hold their old values and must not be used
    // from here on.
    EXPECT_EQ(m_app.GetMainWnd(), nullptr);
    EXPECT_EQ(m_world.log.back(), "~doc");
}

TEST_F(CommandBarTest, RecentFilesReplaceTheirMenuItem) {
    ASSERT_TRUE(platform::registry::SetStringValues(
        platform::registry::Hive::CurrentUser, u"Software\\Dunmere\\Unzip\\Recent File List",
        {{u"File1", u"\\srv\\new.zip"}, {u"File2", u"\\old & odd.zip"}}));
    Start();
    // Backslashes show as slashes, and the '&' in "old & odd" is doubled so that Qt does not take
    // it for an access key.
    const std::vector<std::string> expected{"&Open...:on",        "&Close:off",
                                            "&1 /srv/new.zip:on", "&2 /old && odd.zip:on",
                                            "&About...:on",       "&Exit:on"};
    EXPECT_EQ(OpenFileMenu(), expected);
    // Asking again gives the same menu, not a second set of entries.
    EXPECT_EQ(OpenFileMenu(), expected);
    FileAction("&2 /old && odd.zip")->trigger();
    // The logged index counts from zero, so the entry numbered 2 gives "recent 1".
    EXPECT_EQ(m_world.log, std::vector<std::string>{"recent 1"});

    // A new file goes to the front and pushes the others down, making three recent entries among
    // seven with text.
    m_app.AddToRecentFileList(u"\\third.zip");
    EXPECT_EQ(OpenFileMenu()[2], "&1 /third.zip:on");
    EXPECT_EQ(OpenFileMenu().size(), 7u);
    CMenu* file = m_frame->GetMenu()->GetSubMenu(0);
    // Positions in the CMenu also count the separator that OpenFileMenu skips, so the first recent
    // file is at 3 here and at 2 there. Three files take the consecutive ids 57616 to 57618.
    EXPECT_EQ(file->GetMenuItemID(3), 57616u);
    EXPECT_EQ(file->GetMenuItemID(5), 57618u);
}

}  // namespace
