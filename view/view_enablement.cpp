// When the File menu items and the command-bar buttons are enabled. The framework asks before a
// menu opens and whenever the command bar refreshes; commands without a rule here are enabled
// because the view handles them.

#include <minizip/unzip.h>

#include "framework/cmd_ui.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

void CDunmereUnzipView::MapEnablementRules() {
    framework::CommandMap& map = MessageMap();
    const auto needsSelection = [this](framework::CCmdUI* cmdUI) { OnUpdateNeedsSelection(cmdUI); };
    const auto needsArchive = [this](framework::CCmdUI* cmdUI) { OnUpdateNeedsArchive(cmdUI); };
    map.OnUpdateCommandUI(ids::ID_FILE_VIEW, needsSelection);
    map.OnUpdateCommandUI(ids::ID_FILE_EXTRACT, needsSelection);
    map.OnUpdateCommandUI(ids::ID_FILE_OPEN_WITH, needsSelection);
    map.OnUpdateCommandUI(ids::ID_ARCHIVE_TEST, needsArchive);
    map.OnUpdateCommandUI(ids::ID_FILE_EXTRACT_ALL, needsArchive);
    map.OnUpdateCommandUI(framework::ID_FILE_CLOSE, needsArchive);
    map.OnUpdateCommandUI(ids::ID_ARCHIVE_PROPERTY, needsArchive);
    map.OnUpdateCommandUI(ids::ID_FILE_COMMENT,
                          [this](framework::CCmdUI* cmdUI) { OnUpdateComment(cmdUI); });
}

void CDunmereUnzipView::OnUpdateNeedsSelection(framework::CCmdUI* cmdUI) {
    cmdUI->Enable(m_bOpened != 0 && GetListCtrl().GetNextItem(-1, framework::LVNI_SELECTED) >= 0);
}

void CDunmereUnzipView::OnUpdateNeedsArchive(framework::CCmdUI* cmdUI) {
    cmdUI->Enable(m_bOpened != 0);
}

void CDunmereUnzipView::OnUpdateComment(framework::CCmdUI* cmdUI) {
    // The archive is only opened while one is listed. A record that could not be read stays
    // cleared, so an unreadable archive offers no comment.
    bool hasComment = false;
    if (m_bOpened != 0) {
        unz_global_info info{};
        m_archive.GetGlobalInfo(&info);
        hasComment = info.size_comment != 0;
    }
    cmdUI->Enable(hasComment);
}
