// The view's side of the workspace and the listing: each member hands its work to the
// workspace routines, and the list control is what those routines fill.

#include <array>
#include <cstddef>

#include "platform/large_blocks.h"
#include "view/dunmere_unzip_view.h"
#include "workspace/clear_directory.h"
#include "workspace/list_columns.h"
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
    // A listing comes in the list's own order, by name as the rows are inserted; no header
    // claims another.
    GetListCtrl().SetSortIndicator(-1, true);
    // The rows reach the list's widget together once the listing ends.
    const framework::CListCtrl::Filling filling(GetListCtrl());
    // Rows are looked up in the archive the accessor holds, which a cancelled Open dialog leaves
    // as it was, not in the chosen path it empties.
    workspace::RefreshList(m_szTempDir.data(), m_archive.GetPath(), *this, std::move(walked));
}

namespace {

// How many rows are listed between two reports of a long open's progress.
constexpr int kListingProgressEvery = 1024;

}  // namespace

int CDunmereUnzipView::InsertRow(workspace::ListRow row, int n) {
    framework::CListCtrl& list = GetListCtrl();
    const auto& columns = workspace::ListColumns();
    workspace::CellBuffer buffer{};
    // The list sorts the row into place and reports where it landed.
    const int index = list.InsertItem(n - 1, columns[0].cellText(row, buffer), 0);
    for (std::size_t column = 1; column < columns.size(); ++column) {
        list.SetItemText(index, static_cast<int>(column), columns[column].cellText(row, buffer));
    }
    list.SetItemData(index, workspace::ItemData(row));
    // A long open's window follows the listing too.
    if (m_openProgress != nullptr && n % kListingProgressEvery == 0) {
        m_openProgress->FilesProgress(static_cast<std::uint64_t>(n), m_openTotal);
    }
    return 1;
}

void CDunmereUnzipView::OnColumnClick(int column) {
    framework::CListCtrl& list = GetListCtrl();
    const auto& columns = workspace::ListColumns();
    if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) {
        return;
    }
    // A second click on the same header reverses the order.
    const bool ascending = !(list.GetSortColumn() == column && list.IsSortAscending());
    const auto compare = columns[static_cast<std::size_t>(column)].compare;
    list.SortItems([&list, compare, ascending](int a, int b) {
        const workspace::SortedRow first{list.GetItemTextView(a, 0), list.GetItemData(a)};
        const workspace::SortedRow second{list.GetItemTextView(b, 0), list.GetItemData(b)};
        const int order = compare(first, second);
        return ascending ? order : -order;
    });
    list.SetSortIndicator(column, ascending);
}

int CDunmereUnzipView::RowCount() {
    return GetListCtrl().GetItemCount();
}

void CDunmereUnzipView::DeleteAllRows() {
    GetListCtrl().DeleteAllItems();
    // The rows' pages too, which the heap would otherwise keep under the next open's peak.
    platform::ReturnFreePages();
}

void CDunmereUnzipView::AttachRowImages() {
    GetListCtrl().SetImageList(&m_imageList, framework::LVSIL_SMALL);
}

// Every listing gives each column its width. The fill column's is its least width, which follows
// the number of rows; the others already started at theirs and keep what the person dragged them
// to, or what the last run left them, from one archive to the next.
void CDunmereUnzipView::SetColumnWidth(int column, int width) {
    const auto& columns = workspace::ListColumns();
    if (column >= 0 && static_cast<std::size_t>(column) < columns.size() &&
        !columns[static_cast<std::size_t>(column)].fillsTheRest) {
        return;
    }
    GetListCtrl().SetColumnWidth(column, width);
}
