#pragma once

// Builds small ZIP archives for tests from a table of entries. Each field is written as given,
// so a fixture can hold exactly the fault it shows: raw name bytes in any code page, a method
// the reader does not support, a damaged or truncated deflate stream, stated sizes that do not
// match the data, or a central directory record with a broken signature.
//
// An archive with no entries is a bare end record: 22 bytes, or more with a prefix or comment.
// A prefix is written in front of the archive and its offsets are not adjusted for it, the
// way self-extractors and prepended scripts leave them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The DOS date and time words as an entry stores them. No range check, so a month of 0 or a
// day of 0 can be written on purpose.
constexpr std::uint16_t DosDate(unsigned year, unsigned month, unsigned day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr std::uint16_t DosTime(unsigned hour, unsigned minute, unsigned second) {
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

enum class DeflateDamage {
    None,
    // The first half of the data is deflated and flushed, then an invalid block follows:
    // inflating gives that half and then fails.
    Corrupt,
    // The complete deflate stream cut to half its length: inflating runs out of input.
    Truncate,
};

// Which of an entry's values its central record leaves to a ZIP64 extended information extra
// field, stating all ones in their place, as archivers write values past 4 GiB.
enum class Zip64Fields {
    None,
    Offset,  // the local header's offset
    // Both sizes; the local header states them itself, as a writer that decided on ZIP64 only
    // for the central record does.
    Sizes,
    // Both sizes and the offset; the local header then states its sizes as all ones too, with
    // a ZIP64 extra field of its own.
    SizesAndOffset,
};

struct ZipEntry {
    std::string name{};  // raw name bytes, stored unchanged
    std::string data{};  // the uncompressed content
    // 0 stores the data and 8 deflates it; any other value stores the data bytes under that
    // method number.
    std::uint16_t method = 0;
    std::uint16_t dosDate = DosDate(2002, 4, 15);
    std::uint16_t dosTime = DosTime(13, 26, 36);
    std::string comment{};
    DeflateDamage damage = DeflateDamage::None;  // only with method 8
    // A CRC-32 written into both headers instead of the data's own.
    std::optional<std::uint32_t> statedCrc{};
    // Sizes written into both headers instead of the real ones.
    std::optional<std::uint32_t> statedUncompressedSize{};
    std::optional<std::uint32_t> statedCompressedSize{};
    // Writes no local header or data for this entry: its central record points at those of the
    // earlier entry of this index and states that entry's method, sizes and CRC-32, so that
    // their data overlap (many records over one entry's data are a classic zip bomb).
    std::optional<std::size_t> sharesDataOf{};
    // Writes this entry's central directory record with a wrong signature.
    bool damagedCentralRecord = false;
    // Traditional encryption with these password bytes: flag bit 0, then a 12-byte header whose
    // last byte, decrypted, is the CRC's high byte (the check byte; the time's high byte when
    // extraFlags holds bit 3, the CRC following the data), then the encrypted payload.
    std::optional<std::string> password{};
    // Flag bits written besides those above, for instance bit 0 alone on plain data, bit 3 (the
    // CRC and sizes in a data descriptor; none is written, and both headers state them), or bit 6
    // (strong encryption).
    std::uint16_t extraFlags = 0;
    // Written as a streaming writer writes it: flag bit 3, a local header stating 0 for the
    // CRC-32 and the sizes (all ones with a ZIP64 extra field of zeros under SizesAndOffset), and
    // a data descriptor after the data with its signature, the CRC-32 and the sizes, 8 bytes
    // each when the central record leaves its sizes to ZIP64.
    bool dataDescriptor = false;
    // Inverts the byte at this offset of the data as the archive holds it (compressed, and past
    // the encryption header of an encrypted entry) after its CRC-32 was taken: damage done in
    // storage or transfer.
    std::optional<std::size_t> flippedByte{};
    // Also for an entry over another's data.
    Zip64Fields zip64 = Zip64Fields::None;
    // The extra field of both headers, as given (for instance an AES record, 0x9901).
    std::string extraField{};
};

struct ZipArchive {
    std::vector<ZipEntry> entries{};
    std::string comment{};
    std::string prefix{};
};

// The archive's bytes.
std::string BuildZip(const ZipArchive& archive);

// A password other than the entry's own that the entry's check byte lets through, so that only
// its data shows it is wrong (about one password in 256 does).
std::string WrongPasswordPassingCheckByte(const ZipEntry& entry);

// The extra field record that marks an entry as AES-encrypted (vendor version 2, AES-256,
// actual method `method`); the entry itself states method 99.
std::string AesExtraField(std::uint16_t method);

// Info-ZIP's Unicode Path extra field (0x7075, version 1) naming the entry `utf8`, with the
// CRC-32 of `stored` (the entry's stored name bytes) or `crc` where given (a stale field).
std::string UnicodePathExtraField(std::string_view utf8, std::string_view stored,
                                  std::optional<std::uint32_t> crc = std::nullopt);

// BuildZip, written as `dir` / `fileName`; returns the file's path.
std::filesystem::path WriteZip(const std::filesystem::path& dir, std::string_view fileName,
                               const ZipArchive& archive);

// Archives too large to hold in memory, for tests of long work, written at test time: stored
// entries (below 4 GiB each, no ZIP64 records) whose bytes are generated as they are written,
// a mebibyte at a time, with the default date and time.
struct LargeEntry {
    std::string name;
    std::uint64_t size = 0;
};

// The byte at `offset` of every generated entry: a repeating alphabet.
inline char LargeEntryByte(std::uint64_t offset) {
    return static_cast<char>('a' + offset % 26);
}

// Writes the entries to `path` (created or truncated).
void WriteLargeStoredZip(const std::filesystem::path& path, const std::vector<LargeEntry>& entries);

}  // namespace test_support
