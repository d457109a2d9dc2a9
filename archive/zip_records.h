#pragma once

// The records of a ZIP file that the program reads itself, with their fields by name. Each Read
// takes the record's bytes as they lie in the file (little-endian, from the signature on) and
// reads every field of the fixed part once; the variable parts that follow (name, extra field,
// comment) stay in the bytes, and their lengths say where. None when the bytes are too few for
// the fixed part or begin with another record's signature.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace archive {

using RecordBytes = std::span<const unsigned char>;

// A 32-bit size or offset of all ones, or a 16-bit count or disk number of all ones, stands for
// a value that a ZIP64 record holds instead.
inline constexpr std::uint32_t kZip64Value32 = 0xffffffff;
inline constexpr std::uint16_t kZip64Value16 = 0xffff;

// The record in front of each entry's data.
struct LocalFileHeader {
    static constexpr std::uint32_t kSignature = 0x04034b50;
    static constexpr std::size_t kSize = 30;

    std::uint16_t versionNeeded;
    std::uint16_t flag;  // the general-purpose flag bits
    std::uint16_t method;
    std::uint16_t dosTime;
    std::uint16_t dosDate;
    std::uint32_t crc32;
    std::uint32_t compressedSize;
    std::uint32_t uncompressedSize;
    std::uint16_t nameLength;
    std::uint16_t extraLength;

    // The entry's data starts this far after the header's first byte.
    std::size_t DataOffset() const { return kSize + nameLength + extraLength; }
};

// An entry's record in the central directory.
struct CentralDirectoryHeader {
    static constexpr std::uint32_t kSignature = 0x02014b50;
    static constexpr std::size_t kSize = 46;

    std::uint16_t versionMadeBy;
    std::uint16_t versionNeeded;
    std::uint16_t flag;  // the general-purpose flag bits
    std::uint16_t method;
    std::uint16_t dosTime;
    std::uint16_t dosDate;
    std::uint32_t crc32;
    std::uint32_t compressedSize;
    std::uint32_t uncompressedSize;
    std::uint16_t nameLength;
    std::uint16_t extraLength;
    std::uint16_t commentLength;
    std::uint16_t diskNumberStart;
    std::uint16_t internalAttributes;
    std::uint32_t externalAttributes;
    std::uint32_t localHeaderOffset;

    // The date word above the time word, as minizip's dosDate gives them.
    std::uint32_t DosDateTime() const {
        return (static_cast<std::uint32_t>(dosDate) << 16) | dosTime;
    }
    // The record's length with its name, extra field and comment.
    std::size_t RecordLength() const { return kSize + nameLength + extraLength + commentLength; }
    // Where the name and the extra field start, from the record's first byte.
    std::size_t NameOffset() const { return kSize; }
    std::size_t ExtraOffset() const { return kSize + nameLength; }
};

// The end of the central directory, followed by the archive comment.
struct EndOfCentralDirectory {
    static constexpr std::uint32_t kSignature = 0x06054b50;
    static constexpr std::size_t kSize = 22;

    std::uint16_t diskNumber;
    std::uint16_t directoryDisk;
    std::uint16_t entriesOnDisk;
    std::uint16_t entries;
    std::uint32_t directorySize;
    std::uint32_t directoryOffset;
    std::uint16_t commentLength;
};

// Where the ZIP64 end record lies; it stands just before the end record.
struct Zip64EndLocator {
    static constexpr std::uint32_t kSignature = 0x07064b50;
    static constexpr std::size_t kSize = 20;

    std::uint32_t endRecordDisk;
    std::uint64_t endRecordOffset;
    std::uint32_t disks;
};

// The ZIP64 end of the central directory: the counts, size and offset too large for the end
// record.
struct Zip64EndOfCentralDirectory {
    static constexpr std::uint32_t kSignature = 0x06064b50;
    static constexpr std::size_t kSize = 56;

    std::uint64_t recordSize;  // of what follows this field
    std::uint16_t versionMadeBy;
    std::uint16_t versionNeeded;
    std::uint32_t diskNumber;
    std::uint32_t directoryDisk;
    std::uint64_t entriesOnDisk;
    std::uint64_t entries;
    std::uint64_t directorySize;
    std::uint64_t directoryOffset;
};

std::optional<LocalFileHeader> ReadLocalFileHeader(RecordBytes bytes);
std::optional<CentralDirectoryHeader> ReadCentralDirectoryHeader(RecordBytes bytes);
std::optional<EndOfCentralDirectory> ReadEndOfCentralDirectory(RecordBytes bytes);
std::optional<Zip64EndLocator> ReadZip64EndLocator(RecordBytes bytes);
std::optional<Zip64EndOfCentralDirectory> ReadZip64EndOfCentralDirectory(RecordBytes bytes);

// Extra fields: a header id and a data size (16 bits each), then the data.
inline constexpr std::uint16_t kZip64ExtraId = 0x0001;
inline constexpr std::uint16_t kUnicodePathExtraId = 0x7075;

// The data of the first extra field `id` in `extra` (a header's whole extra block). None when
// there is none, or when the block ends before it does.
std::optional<RecordBytes> FindExtraField(RecordBytes extra, std::uint16_t id);

// The ZIP64 extended information: only the values whose central-directory field is all ones
// are there, in this order.
struct Zip64ExtendedInfo {
    std::optional<std::uint64_t> uncompressedSize;
    std::optional<std::uint64_t> compressedSize;
    std::optional<std::uint64_t> localHeaderOffset;
    std::optional<std::uint32_t> diskNumberStart;
};

// The values `header` leaves to the extra field's `data`; none when the data is too short for
// them.
std::optional<Zip64ExtendedInfo> ReadZip64ExtendedInfo(const CentralDirectoryHeader& header,
                                                       RecordBytes data);

// The Info-ZIP Unicode Path: the entry's name in UTF-8, valid while `nameCrc32` is the CRC-32
// of the name the header stores.
struct UnicodePathExtra {
    std::uint8_t version;
    std::uint32_t nameCrc32;
    RecordBytes utf8Name;
};

std::optional<UnicodePathExtra> ReadUnicodePathExtra(RecordBytes data);

}  // namespace archive
