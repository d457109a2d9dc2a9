#include "workspace/listing.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/archive_messages.h"
#include "archive/zip_handle.h"
#include "encoding/wide_name_to_bytes.h"
#include "platform/bounded_string.h"
#include "platform/device_failure_trace.h"
#include "platform/failure_trace.h"
#include "workspace/entry_index.h"
#include "workspace/find_nth.h"
#include "workspace/listing_totals.h"
#include "workspace/short_date.h"

namespace workspace {

namespace {

// The archive's records, read the first time a workspace file needs one. Rows of one listing
// share one walk; a failure to open is reported once, where a lookup per row would report it
// for every row.
class LazyEntryRecords {
  public:
    LazyEntryRecords(const char16_t* archivePath, std::optional<EntryRecordIndex> walked)
        : m_archivePath(archivePath != nullptr ? archivePath : u""), m_walked(std::move(walked)) {}

    // The record of `nameBytes`, or a cleared one when the archive cannot be opened or no entry
    // has that base name.
    EntryRecordIndex::Record Lookup(std::string_view nameBytes) {
        if (!m_tried) {
            m_tried = true;
            std::string cause;
            if (!m_walked) {
                m_index = EntryRecordIndex::Build(m_archivePath);
                if (!m_index && platform::FailureTraceOn()) {
                    // The walk opens the archive at its first entry; that open says why.
                    archive::OpenZipAtFirstEntry(m_archivePath, cause);
                }
            } else if (archive::OpenZipAtFirstEntry(m_archivePath, cause)) {
                // The index of this open's walk serves once the archive still opens, as a walk
                // of its own would have to.
                m_index = std::move(m_walked);
            }
            if (!m_index) {
                platform::TraceDeviceFailure("List", m_archivePath,
                                             cause.empty() ? "its entries cannot be read" : cause);
                archive::ShowArchiveError(archive::kErrorOpeningZipFile, archive::kMemberCaption);
            }
        }
        EntryRecordIndex::Record record;
        if (m_index) {
            if (const EntryRecordIndex::Record* found = m_index->Find(nameBytes, m_run)) {
                record = *found;
            }
        }
        return record;
    }

  private:
    const char16_t* m_archivePath;
    std::optional<EntryRecordIndex> m_walked;
    bool m_tried = false;
    std::optional<EntryRecordIndex> m_index;
    EntryRecordIndex::Run m_run;
};

ListRow RowOf(const platform::FindData& file, const EntryRecordIndex::Record& record) {
    ListRow row{.name = file.cFileName, .size = record.uncompressedSize};
    platform::SystemTime date{};
    date.wYear = record.year;
    date.wMonth = record.month;
    date.wDay = record.day;
    FormatShortDate(date, row.date.data(), row.date.size());
    row.dateKey =
        static_cast<std::uint32_t>(record.year) * 10000 + record.month * 100u + record.day;
    return row;
}

}  // namespace

void RefreshList(const char16_t* tempDir, const char16_t* archivePath, ListingSink& sink) {
    PlatformDirectoryServices services;
    RefreshList(tempDir, archivePath, sink, services);
}

void RefreshList(const char16_t* tempDir, const char16_t* archivePath, ListingSink& sink,
                 DirectoryServices& services) {
    RefreshList(tempDir, archivePath, sink, services, std::nullopt);
}

void RefreshList(const char16_t* tempDir, const char16_t* archivePath, ListingSink& sink,
                 std::optional<EntryRecordIndex> walked) {
    PlatformDirectoryServices services;
    RefreshList(tempDir, archivePath, sink, services, std::move(walked));
}

void RefreshList(const char16_t* tempDir, const char16_t* archivePath, ListingSink& sink,
                 DirectoryServices& services, std::optional<EntryRecordIndex> walked) {
    if (sink.RowCount() > 0) {
        sink.DeleteAllRows();
    }
    sink.AttachRowImages();

    platform::WidePath pattern{};
    const std::u16string_view dir =
        tempDir == nullptr
            ? std::u16string_view()
            : std::u16string_view(tempDir, platform::BoundedLength(std::span<const char16_t>(
                                               tempDir, platform::kMaxPath)));
    // A pattern that does not fit names no folder of the workspace, and an empty path would name
    // the device's root: either way the list stays empty.
    const bool patternFits = !dir.empty() && platform::CopyBounded(pattern, dir) &&
                             platform::AppendBounded(pattern, std::u16string_view(u"\\*.*"));

    if (patternFits) {
        LazyEntryRecords records(archivePath, std::move(walked));
        int n = 0;
        // Each name is written with its terminator over the one before.
        platform::NameBytes nameBytes{};
        // Rows read only names and whether an entry is a file: no attribute an examination adds.
        services.ForEachEntryKind(
            platform::BoundedView(pattern), [&](const platform::FindData& file) {
                if (!IsEntryOfKind(file.dwFileAttributes, /*directories=*/false)) {
                    return true;
                }
                ++n;
                encoding::WideNameToBytes(nameBytes.data(), file.cFileName.data(),
                                          static_cast<std::int32_t>(nameBytes.size()));
                const EntryRecordIndex::Record record =
                    records.Lookup(platform::BoundedView(nameBytes));
                g_nTotalPacked += static_cast<std::uint32_t>(record.compressedSize);
                g_nTotalUnpacked += static_cast<std::uint32_t>(record.uncompressedSize);
                sink.InsertRow(RowOf(file, record), n);
                return true;
            });
    }

    g_nFileCount = sink.RowCount();
    sink.SetColumnWidth(kNameColumn, NameColumnWidth(g_nFileCount));
    sink.SetColumnWidth(kTimeColumn, kTimeColumnWidth);
    sink.SetColumnWidth(kSizeColumn, kSizeColumnWidth);
}

}  // namespace workspace
