/*
 * Loads menus from the test resources or builds them by hand, then checks lookup, graying,
 * insertion and deletion by position and by command. The later tests show a popup through the
 * scripted host m_host, which picks an item by its queued text and logs what was shown. A chosen
 * command travels through the message map of a RecordingWnd, so its received list tells whether a
 * choice arrived. An answer has to be queued before the popup is tracked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/menu.h"
#include "framework/wnd.h"
#include "tests/framework/framework_fixture.h"

namespace {

using namespace framework;
using framework_test::FrameworkTest;
using framework_test::Utf8;

// A window whose message map records the commands it receives.
class RecordingWnd final : public CWnd {
  public:
    RecordingWnd() {
        // The range covers the row menu's commands, such as 32774 and 32780. The handler captures
        // this, so the window must stay at its address while its map is in use.
        MessageMap().OnCommandRange(32700, 32799, [this](CommandId id) { received.push_back(id); });
    }
    std::vector<CommandId> received;
};

class MenuTest : public FrameworkTest {};

TEST_F(MenuTest, LoadsPopupsFromResources) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kRowMenu));
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    // An item that opens a popup has no command of its own and reports kNoMenuItem, unlike a
    // separator, whose id is 0.
    EXPECT_EQ(menu.GetMenuItemID(0), kNoMenuItem);
    const CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 3);
    EXPECT_EQ(popup->GetMenuItemID(0), 32775u);
    EXPECT_EQ(Utf8(popup->GetMenuString(1, MF_BYPOSITION)), "View...");
    EXPECT_EQ(Utf8(popup->GetMenuString(32780, MF_BYCOMMAND)), "Property...");
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
}

TEST_F(MenuTest, MissingResourceLoadsNothing) {
    CMenu menu;
    EXPECT_FALSE(menu.LoadMenu(4242));
    // A menu that failed to load counts -1 items, which sets it apart from a created but empty
    // popup with 0. Tracking it fails before the host is asked, so the log stays empty.
    EXPECT_EQ(menu.GetMenuItemCount(), -1);
    RecordingWnd target;
    EXPECT_FALSE(menu.TrackPopupMenu(0, 0, 0, &target));
    EXPECT_TRUE(m_host.Log().empty());
}

TEST_F(MenuTest, GrayingByCommandReachesIntoPopupsAndReportsThePreviousState) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kMainResource));
    CMenu* file = menu.GetSubMenu(0);
    // The call goes to the top-level menu, yet the command sits in its File popup, so the search
    // by command must descend. The result is the state before the change, or -1 when no item has
    // the command.
    EXPECT_EQ(menu.EnableMenuItem(57602, MF_BYCOMMAND | MF_GRAYED), static_cast<int>(MF_ENABLED));
    EXPECT_EQ(file->GetMenuState(57602, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // "Recent files" is grayed in the resource.
    EXPECT_EQ(file->EnableMenuItem(3, MF_BYPOSITION | MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(file->GetMenuState(3, MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_EQ(menu.EnableMenuItem(1234, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(file->GetMenuItemID(2), 0u);
}

TEST_F(MenuTest, InsertAndDeleteByPositionAndCommand) {
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    EXPECT_EQ(popup.GetMenuItemCount(), 0);
    EXPECT_TRUE(popup.AppendMenu(MF_STRING, 1, u"one"));
    EXPECT_TRUE(popup.AppendMenu(MF_STRING, 3, u"three"));
    EXPECT_TRUE(popup.InsertMenu(1, MF_BYPOSITION | MF_STRING, 2, u"two"));
    // By command, the new item goes before the one with that id. The ids run 1, 3, then 1, 2, 3,
    // then 0, 1, 2, 3 with the separator in front; position 99 is past the end and appends 4.
    EXPECT_TRUE(popup.InsertMenu(1, MF_BYCOMMAND | MF_SEPARATOR, 0, {}));
    EXPECT_TRUE(popup.InsertMenu(99, MF_BYPOSITION | MF_STRING, 4, u"four"));
    ASSERT_EQ(popup.GetMenuItemCount(), 5);
    EXPECT_EQ(popup.GetMenuItemID(0), 0u);  // the separator went before "one"
    EXPECT_EQ(popup.GetMenuItemID(4), 4u);
    EXPECT_TRUE(popup.DeleteMenu(2, MF_BYCOMMAND));
    EXPECT_FALSE(popup.DeleteMenu(2, MF_BYCOMMAND));
    EXPECT_EQ(popup.GetMenuItemCount(), 4);
    EXPECT_TRUE(popup.SetMenuItemText(3, MF_BYCOMMAND, u"THREE"));
    // With command 2 deleted the ids are 0, 1, 3, 4, so position 2 now holds command 3.
    EXPECT_EQ(Utf8(popup.GetMenuString(2, MF_BYPOSITION)), "THREE");
}

TEST_F(MenuTest, ChosenItemArrivesAsAnOrdinaryCommand) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kRowMenu));
    RecordingWnd target;
    m_host.QueuePopupMenuAnswer(u"View...");
    EXPECT_TRUE(menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, 10, 36, &target));
    EXPECT_EQ(target.received, std::vector<CommandId>{32774});
}

TEST_F(MenuTest, GrayedItemCannotBeChosen) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kRowMenu));
    CMenu* popup = menu.GetSubMenu(0);
    popup->EnableMenuItem(32774, MF_BYCOMMAND | MF_GRAYED);
    RecordingWnd target;
    m_host.QueuePopupMenuAnswer(u"View...");
    // True says only that the menu was shown. The queued answer names a grayed item, so no command
    // is sent and the log records no answer.
    EXPECT_TRUE(popup->TrackPopupMenu(0, 0, 0, &target));
    EXPECT_TRUE(target.received.empty());
    ASSERT_EQ(m_host.Log().size(), 1u);
    EXPECT_EQ(m_host.Log()[0].items,
              (std::vector<std::u16string>{u"Extract...", u"View... (grayed)", u"Property..."}));
    EXPECT_FALSE(m_host.Log()[0].answer.has_value());
}

TEST_F(MenuTest, PopupClosedWithoutChoiceSendsNothing) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(framework_test::kRowMenu));
    RecordingWnd target;
    EXPECT_TRUE(menu.GetSubMenu(0)->TrackPopupMenu(0, 0, 0, &target));
    EXPECT_TRUE(target.received.empty());
}

}  // namespace
