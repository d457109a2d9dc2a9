#pragma once

// The archive list: one row per file of the workspace, with the size and date of the archive
// entry of that name, and the totals of the listed entries.

#include <cstdint>

#include <optional>

#include "workspace/directory_services.h"
#include "workspace/entry_index.h"
#include "workspace/list_row.h"

namespace workspace {

inline constexpr int kNameColumn = 0;
inline constexpr int kTimeColumn = 1;
inline constexpr int kSizeColumn = 2;
inline constexpr int kTimeColumnWidth = 70;
inline constexpr int kSizeColumnWidth = 50;

// The Name column narrows once the list holds 15 rows or more, to leave room for a scroll bar.
constexpr int NameColumnWidth(std::int32_t rowCount) noexcept {
    return rowCount < 15 ? 120 : 107;
}

// The list the rows go into; the view implements it on its list control.
class ListingSink {
  public:
    virtual int RowCount() = 0;
    virtual void DeleteAllRows() = 0;
    // Makes the row images the list's small image list.
    virtual void AttachRowImages() = 0;
    // Inserts `row` at the requested position n - 1 (n is the 1-based number of the workspace
    // file); the list sorts it into place by name. Returns 1.
    virtual int InsertRow(ListRow row, int n) = 0;
    virtual void SetColumnWidth(int column, int width) = 0;

  protected:
    ~ListingSink() = default;
};

// The whole of the view's RefreshList. Empties the list, attaches the row images, then for each
// file of `tempDir` in enumeration order looks its name up by base name in the archive at
// `archivePath`, the path the view's CUnzipArchive was given (the first
// entry in central-directory order whose base name matches without regard to ASCII case),
// adds the entry's compressed and uncompressed sizes to g_nTotalPacked and g_nTotalUnpacked and
// inserts a row. Finally g_nFileCount becomes the list's row count and the column widths are set.
//
// A workspace file that matches no entry gets a cleared record: size 0, date "00/00/00", nothing
// added to the totals. When the archive cannot be opened, "Error opening ZIP file" (caption
// "Unzip") is shown once for the listing and every row gets a cleared record.
//
// The workspace is enumerated once and the archive's central directory walked once, however many
// rows there are; an empty workspace does not open the archive at all.
void RefreshList(const char16_t* tempDir, const char16_t* archivePath, ListingSink& sink);
void RefreshList(const char16_t* tempDir, const char16_t* archivePath, ListingSink& sink,
                 DirectoryServices& services);
// The same with the index of a walk of the archive made earlier in the same open, which serves
// instead of a walk of the listing's own once the archive is found to open still.
void RefreshList(const char16_t* tempDir, const char16_t* archivePath, ListingSink& sink,
                 std::optional<EntryRecordIndex> walked);
void RefreshList(const char16_t* tempDir, const char16_t* archivePath, ListingSink& sink,
                 DirectoryServices& services, std::optional<EntryRecordIndex> walked);

}  // namespace workspace
