// The list's gestures: tap-and-hold (or a right click) opens the row menu over a row or, with an
// archive open, the archive menu over empty space, where the gesture was made; the keyboard's
// context-menu key does the same for the current row, beside it. A double tap and the Enter key
// run View, Alt+Enter shows the properties.

#include <minizip/unzip.h>

#include "framework/accelerator_resource.h"
#include "framework/frame_wnd.h"
#include "framework/list_ctrl.h"
#include "framework/menu.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

namespace {

constexpr unsigned kEnter = 13;

}  // namespace

void CDunmereUnzipView::OnTapAndHold(framework::Point screen) {
    framework::Point client = screen;
    ScreenToClient(&client);

    framework::CListCtrl& list = GetListCtrl();
    unsigned flags = 0;
    const int row = list.HitTest(client, &flags);
    // A hold on a row's name adds that row to the selection; elsewhere on the row the
    // selection stays as it was.
    if ((flags & framework::LVHT_ONITEMLABEL) != 0) {
        list.SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }
    // The handheld's window filled the screen, so its client point could stand for the screen
    // point; a desktop window sits anywhere, and the menu opens where the gesture was made.
    ShowContextMenu(row, screen);
}

void CDunmereUnzipView::OnRightClick(framework::Point screen) {
    framework::Point client = screen;
    ScreenToClient(&client);

    framework::CListCtrl& list = GetListCtrl();
    const int row = list.HitTest(client);
    // The desktop's rule for a mouse: a click on a row outside the selection makes that row the
    // selection, so the menu acts on the row clicked; on a selected row the selection stays.
    if (row >= 0 &&
        (list.GetItemState(row, framework::LVIS_SELECTED) & framework::LVIS_SELECTED) == 0) {
        list.SetItemState(-1, 0, framework::LVIS_SELECTED);
        list.SetItemState(row, framework::LVIS_SELECTED | framework::LVIS_FOCUSED,
                          framework::LVIS_SELECTED | framework::LVIS_FOCUSED);
    }
    ShowContextMenu(row, screen);
}

void CDunmereUnzipView::OnContextKey(int row, framework::Point screen) {
    // The row the keyboard is on is the one the menu acts on, as a hold on its label would.
    if (row >= 0) {
        GetListCtrl().SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }
    ShowContextMenu(row, screen);
}

void CDunmereUnzipView::ShowContextMenu(int row, framework::Point screen) {
    // The menu is loaded afresh for each gesture and released when it goes out of scope.
    framework::CMenu menu;
    framework::CMenu* popup = nullptr;
    if (row >= 0) {
        if (!menu.LoadMenu(ids::IDR_ROW_MENU)) {
            return;
        }
        popup = menu.GetSubMenu(0);
    } else if (m_bOpened != 0) {
        if (!menu.LoadMenu(ids::IDR_ARCHIVE_MENU)) {
            return;
        }
        popup = menu.GetSubMenu(0);
        // A record that could not be read stays cleared, so an unreadable archive offers no
        // comment either, as the Comment command's own rule decides.
        unz_global_info info{};
        m_archive.GetGlobalInfo(&info);
        if (popup != nullptr && info.size_comment == 0) {
            popup->EnableMenuItem(ids::ID_FILE_COMMENT,
                                  framework::MF_BYCOMMAND | framework::MF_GRAYED);
        }
    }
    if (popup == nullptr) {
        return;
    }
    popup->TrackPopupMenu(framework::TPM_LEFTALIGN | framework::TPM_TOPALIGN, screen.x, screen.y,
                          this);
}

void CDunmereUnzipView::OnSysKeyDown(unsigned virtualKey) {
    if (virtualKey != framework::VK_RETURN) {
        return;
    }
    // Alt+Enter: the properties of the selected file, or of the archive when no row is
    // selected, as the menus offer them.
    framework::CFrameWnd* frame = GetParentFrame();
    const bool selected = GetListCtrl().GetNextItem(-1, framework::LVNI_SELECTED) >= 0;
    const framework::CommandId id = selected ? ids::ID_FILE_PROPERTY : ids::ID_ARCHIVE_PROPERTY;
    if (frame != nullptr && frame->IsCommandEnabled(id)) {
        frame->SendCommand(id);
    }
}

void CDunmereUnzipView::OnDblClk() {
    // Where the tap landed does not matter: View acts on the first selected row.
    OnFileView();
}

void CDunmereUnzipView::OnChar(unsigned character, unsigned repeatCount, unsigned flags) {
    if (character == kEnter) {
        OnFileView();
    }
    // The list's own key handling follows for every character.
    CListView::OnChar(character, repeatCount, flags);
}
