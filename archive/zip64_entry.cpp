#include "archive/zip64_entry.h"

#include <array>
#include <optional>
#include <vector>

#include "archive/device_file_stream.h"
#include "archive/zip_records.h"

namespace archive {
namespace {

constexpr std::uint16_t kFlagDataDescriptor = 0x8;

// The current entry's central record as the file holds it, with the values it leaves to ZIP64.
struct FileRecord {
    CentralDirectoryHeader header;
    std::optional<Zip64ExtendedInfo> zip64;  // none when the field lacks a value left to it
};

bool LeavesToZip64(const CentralDirectoryHeader& header) {
    return header.compressedSize == kZip64Value32 || header.uncompressedSize == kZip64Value32 ||
           header.localHeaderOffset == kZip64Value32;
}

// The record at minizip's offset of the current entry; none when it is not the one minizip
// read (then minizip's answers stand).
std::optional<FileRecord> ReadFileRecord(unzFile zip, const DeviceFileStream& file,
                                         const unz_file_info64& info) {
    const std::uint64_t position = PlacementOf(file).bytesBefore + unzGetOffset64(zip);
    std::array<unsigned char, CentralDirectoryHeader::kSize> bytes{};
    // Minizip has just read this record, so its bytes are in the stream's buffer.
    if (CopyArchiveAt(file, position, bytes.data(), bytes.size()) != bytes.size()) {
        return std::nullopt;
    }
    const std::optional<CentralDirectoryHeader> header = ReadCentralDirectoryHeader(bytes);
    if (!header || header->crc32 != info.crc || header->method != info.compression_method ||
        header->flag != info.flag || header->nameLength != info.size_filename) {
        return std::nullopt;
    }
    FileRecord record{*header, std::nullopt};
    if (!LeavesToZip64(*header) || header->extraLength == 0) {
        return record;
    }
    std::vector<unsigned char> extra(header->extraLength);
    if (CopyArchiveAt(file, position + header->ExtraOffset(), extra.data(), extra.size()) !=
        extra.size()) {
        return record;
    }
    if (const std::optional<RecordBytes> field = FindExtraField(extra, kZip64ExtraId)) {
        record.zip64 = ReadZip64ExtendedInfo(*header, *field);
    }
    return record;
}

Zip64Lookup Unsound(std::string why) {
    return {Zip64Lookup::Kind::Unsound, {}, std::move(why)};
}

std::string Hex32(std::uint32_t value) {
    static const char* const digits = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = digits[value & 0xF];
    }
    return text;
}

}  // namespace

Zip64Lookup FindZip64Data(unzFile zip, const DeviceFileStream& file, const unz_file_info64& info) {
    const std::optional<FileRecord> record = ReadFileRecord(zip, file, info);
    // A record of all ones without a field that holds the values is minizip's, as before: its
    // stated all ones may be a size as it stands.
    if (!record || !LeavesToZip64(record->header) || !record->zip64) {
        return {};
    }
    const CentralDirectoryHeader& central = record->header;
    const Zip64ExtendedInfo& zip64 = *record->zip64;
    const std::uint64_t offset = zip64.localHeaderOffset.value_or(central.localHeaderOffset);
    const std::uint64_t compressed = zip64.compressedSize.value_or(central.compressedSize);
    const std::uint64_t uncompressed = zip64.uncompressedSize.value_or(central.uncompressedSize);

    // Everything of the entry lies between the bytes in front of the archive and its central
    // directory; the open put the one before the other.
    const ArchivePlacement placement = PlacementOf(file);
    const std::uint64_t end = placement.centralStart;
    if (offset > end - placement.bytesBefore ||
        end - (placement.bytesBefore + offset) < LocalFileHeader::kSize) {
        return Unsound("its local header's offset " + std::to_string(offset) +
                       " lies past the central directory");
    }
    const std::uint64_t at = placement.bytesBefore + offset;
    std::array<unsigned char, LocalFileHeader::kSize> bytes{};
    const std::optional<LocalFileHeader> local =
        ReadArchiveAt(file, at, bytes.data(), bytes.size()) == bytes.size()
            ? ReadLocalFileHeader(bytes)
            : std::nullopt;
    if (!local) {
        return Unsound("no local header where its record points (offset " + std::to_string(offset) +
                       ")");
    }
    if (local->method != central.method) {
        return Unsound("its local header states method " + std::to_string(local->method) +
                       ", its record " + std::to_string(central.method));
    }
    if (local->nameLength != central.nameLength) {
        return Unsound("its local header's name is " + std::to_string(local->nameLength) +
                       " bytes long, its record's " + std::to_string(central.nameLength));
    }
    // The sizes of a local header that leaves them to ZIP64 too are in its own field, and a
    // data descriptor's follow the data; the central record's hold either way.
    if ((local->flag & kFlagDataDescriptor) == 0) {
        if (local->crc32 != central.crc32) {
            return Unsound("its local header states CRC-32 " + Hex32(local->crc32) +
                           ", its record " + Hex32(central.crc32));
        }
        const auto differs = [](std::uint32_t stated, std::uint64_t value) {
            return stated != kZip64Value32 && stated != value;
        };
        if (differs(local->compressedSize, compressed) ||
            differs(local->uncompressedSize, uncompressed)) {
            return Unsound("its local header states other sizes than its record");
        }
    }
    const std::uint64_t dataOffset = local->DataOffset();
    if (end - at < dataOffset || end - at - dataOffset < compressed) {
        return Unsound("its data (" + std::to_string(compressed) +
                       " bytes) runs into the central directory");
    }
    return {Zip64Lookup::Kind::Found, {at + dataOffset, compressed, uncompressed}, {}};
}

int ReadCurrentEntryInfo(unzFile zip, const DeviceFileStream* file, unz_file_info64& info) {
    const int result = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK || file == nullptr ||
        (info.compressed_size != kZip64Value32 && info.uncompressed_size != kZip64Value32)) {
        return result;
    }
    if (const std::optional<FileRecord> record = ReadFileRecord(zip, *file, info);
        record && record->zip64) {
        info.compressed_size = record->zip64->compressedSize.value_or(info.compressed_size);
        info.uncompressed_size = record->zip64->uncompressedSize.value_or(info.uncompressed_size);
    }
    return result;
}

}  // namespace archive
