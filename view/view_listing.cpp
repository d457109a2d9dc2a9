// The view's side of the workspace and the listing: each member hands its work to the
// workspace routines, and the list control is what those routines fill.

#include <array>

#include "view/dunmere_unzip_view.h"
#include "workspace/clear_directory.h"
#include "workspace/size_text.h"
#include "workspace/temp_dir.h"

void CDunmereUnzipView::InitTempDir() {
    workspace::InitTempDir(m_szTempDir, m_archive);
}

void CDunmereUnzipView::ClearDirectory(const char16_t* path, platform::KeptEmptyFiles* kept) {
    workspace::ClearDirectory(path, &m_waitCursor, kept);
}

void CDunmereUnzipView::RefreshList() {
    RefreshList(std::nullopt);
}

void CDunmereUnzipView::RefreshList(std::optional<workspace::EntryRecordIndex> walked) {
    // The rows reach the list's widget together once the listing ends.
    const framework::CListCtrl::Filling filling(GetListCtrl());
    // Rows are looked up in the archive the accessor holds, which a cancelled Open dialog leaves
    // as it was, not in the chosen path it empties.
    workspace::RefreshList(m_szTempDir.data(), m_archive.GetPath(), *this, std::move(walked));
}

int CDunmereUnzipView::InsertRow(workspace::ListRow row, int n) {
    framework::CListCtrl& list = GetListCtrl();
    // The list sorts the row into place and reports where it landed.
    const int index = list.InsertItem(n - 1, platform::BoundedView(row.name), 0);
    list.SetItemText(index, workspace::kTimeColumn, platform::BoundedView(row.date));
    std::array<char16_t, workspace::kSizeTextChars> size{};
    workspace::FormatSize(size.data(), row.size);
    list.SetItemText(index, workspace::kSizeColumn, platform::BoundedView(size));
    return 1;
}

int CDunmereUnzipView::RowCount() {
    return GetListCtrl().GetItemCount();
}

void CDunmereUnzipView::DeleteAllRows() {
    GetListCtrl().DeleteAllItems();
}

void CDunmereUnzipView::AttachRowImages() {
    GetListCtrl().SetImageList(&m_imageList, framework::LVSIL_SMALL);
}

void CDunmereUnzipView::SetColumnWidth(int column, int width) {
    GetListCtrl().SetColumnWidth(column, width);
}
