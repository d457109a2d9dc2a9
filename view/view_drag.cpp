// Dragging rows out of the list: each selected row's entry is extracted over its placeholder in
// the workspace, as View does, before the drag begins, so a drop that copies the files gets them
// whole; the drag offers their file URLs. A row whose extraction fails (its boxes shown) is left
// out, and a cancel in the progress window drags nothing.

#include "framework/list_ctrl.h"
#include "framework/translation.h"
#include "view/desktop_handover.h"
#include "view/dunmere_unzip_view.h"
#include "view/shown_texts.h"
#include "workspace/listing.h"

std::vector<std::string> CDunmereUnzipView::OnBeginDrag() {
    std::vector<std::string> urls;
    if (m_bOpened == 0) {
        return urls;
    }
    framework::CListCtrl& list = GetListCtrl();
    std::vector<std::u16string> names;
    for (int row = list.GetNextItem(-1, framework::LVNI_SELECTED); row >= 0;
         row = list.GetNextItem(row, framework::LVNI_SELECTED)) {
        names.push_back(list.GetItemText(row, workspace::kNameColumn));
    }
    for (const std::u16string& name : names) {
        bool cancelled = false;
        const auto path =
            ExtractIntoWorkspace(name, framework::Tr(view::texts::kProgressExtract), &cancelled);
        if (cancelled) {
            return {};
        }
        if (!path) {
            continue;
        }
        urls.push_back(view::FileUrlOfDevicePath(*path));
    }
    return urls;
}
