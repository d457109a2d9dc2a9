#include "archive/central_directory.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "archive/device_file_stream.h"
#include "archive/unicode_path_field.h"
#include "archive/zip_handle.h"
#include "archive/zip_records.h"

namespace archive {

namespace {

// A reservation for the entries the end record announces, within reason: a damaged record may
// announce far more entries than the archive holds.
constexpr std::uint64_t kMaxReservedEntries = 1 << 20;

// The fields of an entry's record that the walk keeps.
struct WalkedRecord {
    std::uint16_t flag = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t dosDate = 0;
};

// The sizes that `record` leaves to a ZIP64 extended information field of `extra` (the
// record's whole extra block), taken from there where the field holds them.
void TakeZip64Sizes(std::string_view extra, WalkedRecord& record) {
    if (record.compressedSize != kZip64Value32 && record.uncompressedSize != kZip64Value32) {
        return;
    }
    const RecordBytes bytes(reinterpret_cast<const unsigned char*>(extra.data()), extra.size());
    const std::optional<RecordBytes> field = FindExtraField(bytes, kZip64ExtraId);
    if (!field) {
        return;
    }
    // The field holds the sizes first: an offset or disk left to it only follows them.
    CentralDirectoryHeader header{};
    header.compressedSize = static_cast<std::uint32_t>(record.compressedSize);
    header.uncompressedSize = static_cast<std::uint32_t>(record.uncompressedSize);
    const std::optional<Zip64ExtendedInfo> info = ReadZip64ExtendedInfo(header, *field);
    if (!info) {
        return;
    }
    record.compressedSize = info->compressedSize.value_or(record.compressedSize);
    record.uncompressedSize = info->uncompressedSize.value_or(record.uncompressedSize);
}

// The bytes each entry's local header and data take at least, checked for overlaps: from the
// local header's offset over its fixed part and the compressed data. The name and extra field
// between them only make the real span longer, so spans that overlap here overlap in the file.
// Entries come in the order of their data almost always, so the check is one comparison an
// entry; out of order, the spans are sorted once at the end.
class OverlapCheck {
  public:
    void Add(std::size_t entry, std::uint64_t offset, std::uint64_t compressedSize) {
        // A ZIP64 size may be anything: the end saturates rather than wrapping round.
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t length = compressedSize > kMax - LocalFileHeader::kSize
                                         ? kMax
                                         : compressedSize + LocalFileHeader::kSize;
        const Span span{offset, offset > kMax - length ? kMax : offset + length, entry};
        if (!m_spans.empty() && span.start < m_spans.back().start) {
            m_inOrder = false;
        }
        m_spans.push_back(span);
    }

    // Why the spans may not stand, given where the central directory starts.
    std::optional<std::string> Refusal(std::uint64_t centralStart) {
        if (!m_inOrder) {
            std::sort(m_spans.begin(), m_spans.end(),
                      [](const Span& a, const Span& b) { return a.start < b.start; });
        }
        const Span* reach = nullptr;  // the span that reaches furthest so far
        for (const Span& span : m_spans) {
            if (reach != nullptr && span.start < reach->end) {
                return "the data of entries " + std::to_string(reach->entry + 1) + " and " +
                       std::to_string(span.entry + 1) +
                       " overlap (a possible zip bomb): the archive is refused";
            }
            if (reach == nullptr || span.end > reach->end) {
                reach = &span;
            }
        }
        if (reach != nullptr && reach->end > centralStart) {
            return "the data of entry " + std::to_string(reach->entry + 1) +
                   " runs into the central directory: the archive is refused";
        }
        return std::nullopt;
    }

  private:
    struct Span {
        std::uint64_t start;
        std::uint64_t end;
        std::size_t entry;  // 0-based, in central directory order
    };
    std::vector<Span> m_spans;
    bool m_inOrder = true;
};

// Where the record that minizip read last lies in the file, beside minizip's offsets in the
// archive: they differ by the bytes in front of the archive.
class RecordPosition {
  public:
    explicit RecordPosition(const ZipHandle& zip) : m_file(ArchiveFileOf(zip)) {
        if (m_file != nullptr) {
            m_before = LastPositionSet(*m_file) - unzGetOffset64(zip.get());
        }
    }

    // The file position of the current entry's record, when minizip's last read of it is
    // where the walk expects.
    std::optional<std::uint64_t> Of(const ZipHandle& zip) const {
        if (m_file == nullptr) {
            return std::nullopt;
        }
        const std::uint64_t position = LastPositionSet(*m_file);
        if (position - m_before != unzGetOffset64(zip.get())) {
            return std::nullopt;
        }
        return position;
    }

    const DeviceFileStream& File() const { return *m_file; }

  private:
    const DeviceFileStream* m_file;
    std::uint64_t m_before = 0;
};

// Where an entry's local header lies and how much compressed data follows it.
struct LocalSpan {
    std::uint64_t offset;
    std::uint64_t compressedSize;
};

// The local span that the central `header` states, with the values it leaves to a ZIP64
// extended information field taken from `extra` (its whole extra block), where a reader of
// ZIP64 takes them; none when such a value is not there.
std::optional<LocalSpan> LocalSpanOf(const CentralDirectoryHeader& header, RecordBytes extra) {
    LocalSpan span{header.localHeaderOffset, header.compressedSize};
    if (header.localHeaderOffset != kZip64Value32 && header.compressedSize != kZip64Value32) {
        return span;
    }
    const std::optional<RecordBytes> field = FindExtraField(extra, kZip64ExtraId);
    const std::optional<Zip64ExtendedInfo> info =
        field ? ReadZip64ExtendedInfo(header, *field) : std::nullopt;
    if (!info) {
        return std::nullopt;
    }
    if (info->localHeaderOffset) {
        span.offset = *info->localHeaderOffset;
    }
    if (info->compressedSize) {
        span.compressedSize = *info->compressedSize;
    }
    return span;
}

// The smallest extra field that can hold a Unicode Path: its block's header and size, the
// version, the CRC-32 and one byte of name.
constexpr std::size_t kSmallestUnicodePath = 10;

// The UTF-8 name of a Unicode Path field in `extra` whose CRC-32 is that of the stored name,
// which starts at `start` of `names`, copied to `path`; empty when there is none.
void FindUnicodePath(std::string_view extra, std::size_t start, const std::string& names,
                     std::string& path) {
    const std::optional<std::string_view> found =
        UnicodePathOf(extra, std::string_view(names).substr(start));
    path.assign(found ? found->substr(0, kStoredNameBytes - 1) : std::string_view());
}

// The current entry as unzGetCurrentFileInfo gives it, read from the bytes of its record that
// the move to it has just buffered, instead of through minizip's second read of them. The move
// succeeded, so the record's fixed part and everything after its name read as minizip wants;
// the name alone is read only here. Its name is appended to `names`, and `span` gets the local
// span for the overlap check (also from a ZIP64 extra field). False when this read cannot stand
// for minizip's: the record is not where the move read it, or a ZIP64 extra field may replace
// its sizes.
bool ReadBufferedRecord(const ZipHandle& zip, const RecordPosition& where, WalkedRecord& record,
                        std::string& names, std::optional<LocalSpan>& span, std::string& extra,
                        std::string& path) {
    const std::optional<std::uint64_t> position = where.Of(zip);
    std::array<unsigned char, CentralDirectoryHeader::kSize> bytes{};
    if (!position ||
        CopyArchiveAt(where.File(), *position, bytes.data(), bytes.size()) != bytes.size()) {
        return false;
    }
    const std::optional<CentralDirectoryHeader> header = ReadCentralDirectoryHeader(bytes);
    if (!header) {
        return false;
    }
    const std::size_t extraLength = header->extraLength;
    const auto readExtra = [&] {
        extra.resize(extraLength);
        return CopyArchiveAt(where.File(), *position + header->ExtraOffset(), extra.data(),
                             extraLength) == extraLength;
    };
    if (header->localHeaderOffset != kZip64Value32 && header->compressedSize != kZip64Value32) {
        span = LocalSpan{header->localHeaderOffset, header->compressedSize};
    } else if (readExtra()) {
        span = LocalSpanOf(
            *header,
            RecordBytes(reinterpret_cast<const unsigned char*>(extra.data()), extra.size()));
    }
    if (header->compressedSize == kZip64Value32 || header->uncompressedSize == kZip64Value32) {
        return false;
    }
    const std::size_t nameLength = header->nameLength;
    const std::size_t start = names.size();
    names.resize(start + nameLength);
    if (CopyArchiveAt(where.File(), *position + header->NameOffset(), names.data() + start,
                      nameLength) != nameLength) {
        // A name cut short by the end of the file fails minizip's read of the record.
        names.resize(start);
        record = WalkedRecord{};
        span.reset();
        return true;
    }
    record = {header->flag, header->compressedSize, header->uncompressedSize,
              header->DosDateTime()};
    if (extraLength >= kSmallestUnicodePath && (record.flag & kUtf8NameFlag) == 0 && readExtra()) {
        FindUnicodePath(extra, start, names, path);
    }
    // A name that holds a NUL ends there, as the terminated buffer reads.
    names.resize(start + std::min(names.find('\0', start) - start, names.size() - start));
    return true;
}

// The current entry through minizip's own read of its record, name and extra field.
void ReadRecordThroughMinizip(const ZipHandle& zip, EntryNameBuffer& name, WalkedRecord& record,
                              std::string& names, std::string& extra, std::string& path) {
    unz_file_info info{};
    extra.resize(kStoredNameBytes);
    if (unzGetCurrentFileInfo(zip.get(), &info, name.data(), static_cast<uLong>(name.size() - 1),
                              extra.data(), static_cast<uLong>(extra.size()), nullptr,
                              0) != UNZ_OK) {
        record = WalkedRecord{};
        return;
    }
    const std::size_t start = names.size();
    names.append(name.data(), std::min<std::size_t>(info.size_filename, name.size() - 1));
    record = {static_cast<std::uint16_t>(info.flag),
              static_cast<std::uint32_t>(info.compressed_size),
              static_cast<std::uint32_t>(info.uncompressed_size),
              static_cast<std::uint32_t>(info.dosDate)};
    extra.resize(std::min<std::size_t>(info.size_file_extra, extra.size()));
    TakeZip64Sizes(extra, record);
    if ((record.flag & kUtf8NameFlag) == 0) {
        FindUnicodePath(extra, start, names, path);
    }
    names.resize(start + std::min(names.find('\0', start) - start, names.size() - start));
}

}  // namespace

// How many entries the walk reads between two reports of its progress.
constexpr std::size_t kProgressEvery = 4096;

std::optional<CentralDirectory> CentralDirectory::Read(const char16_t* devicePath,
                                                       ProgressObserver* progress) {
    const ZipHandle zip = OpenZipAtFirstEntry(devicePath);
    if (!zip) {
        return std::nullopt;
    }
    CentralDirectory directory;
    unz_global_info64 global{};
    const bool counted = unzGetGlobalInfo64(zip.get(), &global) == UNZ_OK;
    if (counted) {
        directory.m_entries.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(global.number_entry, kMaxReservedEntries)));
    }
    const RecordPosition where(zip);
    // minizip's offset of the first record is where the central directory starts.
    const std::uint64_t centralStart = unzGetOffset64(zip.get());
    OverlapCheck overlaps;
    std::unique_ptr<EntryNameBuffer> name;
    std::string extra;
    std::string path;
    do {
        // minizip moves to an entry by reading its record, and names it by reading the record
        // again: the walk reads the name from the buffered record instead, and asks minizip
        // only where that read could differ from its own.
        const std::size_t nameOffset = directory.m_names.size();
        WalkedRecord record;
        std::optional<LocalSpan> span;
        path.clear();
        if (!ReadBufferedRecord(zip, where, record, directory.m_names, span, extra, path)) {
            if (!name) {
                name = std::make_unique_for_overwrite<EntryNameBuffer>();
            }
            ReadRecordThroughMinizip(zip, *name, record, directory.m_names, extra, path);
        }
        const std::size_t nameEnd = directory.m_names.size();
        if (!path.empty()) {
            directory.m_paths.push_back({static_cast<std::uint32_t>(directory.m_entries.size()),
                                         static_cast<std::uint32_t>(nameEnd),
                                         static_cast<std::uint32_t>(path.size())});
            directory.m_names.append(path);
        }
        if (directory.m_names.size() > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
        if (span) {
            overlaps.Add(directory.m_entries.size(), span->offset, span->compressedSize);
        }
        directory.m_entries.push_back({static_cast<std::uint32_t>(nameOffset),
                                       static_cast<std::uint16_t>(nameEnd - nameOffset),
                                       record.flag, record.dosDate, record.compressedSize,
                                       record.uncompressedSize});
        if (progress != nullptr && directory.m_entries.size() % kProgressEvery == 0 &&
            !progress->FilesProgress(directory.m_entries.size(),
                                     counted ? global.number_entry : 0)) {
            return std::nullopt;
        }
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    directory.m_refusal = overlaps.Refusal(centralStart);
    return directory;
}

std::optional<std::string_view> CentralDirectory::UnicodePathOf(const Entry& entry) const {
    const auto index = static_cast<std::uint32_t>(&entry - m_entries.data());
    const auto it =
        std::lower_bound(m_paths.begin(), m_paths.end(), index,
                         [](const Path& path, std::uint32_t i) { return path.entry < i; });
    if (it == m_paths.end() || it->entry != index) {
        return std::nullopt;
    }
    return std::string_view(m_names).substr(it->offset, it->length);
}

}  // namespace archive
