/*
 * Writes ZIP structures byte by byte in little-endian order, taking each value from a table of
 * entries so that a stated fault reaches the archive intact. BuildZip grows two buffers side by
 * side, one of local headers with their payloads and one of central records, then joins them
 * behind the prefix and closes with the end record. A payload is compressed, then encrypted, then
 * has its one byte flipped, and its size is taken only after that. WriteLargeStoredZip streams to
 * disk instead and seeks back to fill in each CRC. zlib does the deflating and the checksums, and
 * failures are thrown as standard exceptions.
 */
#include "tests/support/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>

#include "tests/support/host_files.h"

namespace test_support {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint16_t kVersion = 20;  // 2.0: deflate, the oldest common version
constexpr std::uint32_t kFileAttribute = 0x20;

// Low byte first, whatever the host's order. Bits above the low 16 are dropped without an error,
// so 0x12345 is written as 45 23.
void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, so the local header signature 0x04034b50 lands as the bytes 50 4B 03 04, which
// begin with "PK".
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Throws instead of wrapping: 4294967295 passes and 4294967296 does not. Where the result goes on
// to Put16, only its low 16 bits are written.
std::uint32_t Size32(std::size_t size) {
    if (size > 0xFFFFFFFFu) {
        throw std::length_error("ZIP writer: field larger than 32 bits");
    }
    return static_cast<std::uint32_t>(size);
}

// Raw deflate (no zlib header, 32 KiB window), the form ZIP entries hold. With `flushAt` the
// stream is fully flushed after that many input bytes and ends there, unfinished.
std::string Deflate(std::string_view data, std::optional<std::size_t> flushAt = std::nullopt) {
    // Zeroed, because deflateInit2 reads the allocator fields and takes null ones as a request for
    // zlib's own.
    z_stream stream{};
    // The negative window size is what selects raw deflate; a positive one would add a zlib header
    // and trailer.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("ZIP writer: deflateInit2 failed");
    }
    const std::size_t inputSize = flushAt ? *flushAt : data.size();
    // deflateBound covers a stream finished in a single call, which is all that is made here. The
    // 64 bytes on top leave room for the empty block that a full flush appends.
    std::string out(deflateBound(&stream, static_cast<uLong>(inputSize)) + 64, '\0');
    // zlib declares its input pointer without const, but deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(inputSize);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int flush = flushAt ? Z_FULL_FLUSH : Z_FINISH;
    const int result = deflate(&stream, flush);
    // The two modes succeed with different codes: a finished stream gives Z_STREAM_END, a flushed
    // one stays open and gives Z_OK. Z_OK from a finishing call would mean that the output did not
    // fit.
    const bool ok = flushAt ? result == Z_OK : result == Z_STREAM_END;
    out.resize(stream.total_out);
    // Called before the check so that the stream's memory is freed on failure too. Its result is
    // not tested, since after a flush it reports an error just for ending an unfinished stream.
    deflateEnd(&stream);
    if (!ok) {
        throw std::runtime_error("ZIP writer: deflate failed");
    }
    return out;
}

std::uint32_t Crc(std::string_view data) {
    // With a null buffer crc32 returns its starting value, 0, which is also the result for empty
    // data.
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32 takes uInt lengths; feed large data in pieces.
    while (!data.empty()) {
        const std::size_t n = std::min<std::size_t>(data.size(), 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(n));
        data.remove_prefix(n);
    }
    return static_cast<std::uint32_t>(crc);
}

// The keys of traditional encryption, written out here apart from the reader's, so that the
// fixtures do not share its faults.
class CryptKeys {
  public:
    // Each password byte is mixed into the keys before any data is; an empty password leaves them
    // at their initial values.
    explicit CryptKeys(std::string_view password) {
        for (const char c : password) {
            Update(static_cast<unsigned char>(c));
        }
    }
    // The stream byte is taken before the update, and both directions update with the plain byte.
    // That keeps the keys of writer and reader in step; updating with the cipher byte on either
    // side would garble everything after the first byte.
    unsigned char Encrypt(unsigned char plain) {
        const unsigned char cipher = plain ^ StreamByte();
        Update(plain);
        return cipher;
    }
    unsigned char Decrypt(unsigned char cipher) {
        const unsigned char plain = cipher ^ StreamByte();
        Update(plain);
        return plain;
    }

  private:
    // One table step of CRC-32 without the inversions that zlib's crc32 makes before and after, so
    // a call to crc32 cannot replace it.
    static std::uint32_t CrcByte(std::uint32_t crc, unsigned char byte) {
        return static_cast<std::uint32_t>(get_crc_table()[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
    }
    void Update(unsigned char plain) {
        // The order matters: the second key uses the new first key, and the third uses the top
        // byte of the new second one. The arithmetic relies on unsigned wrapping at 32 bits.
        m_keys[0] = CrcByte(m_keys[0], plain);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1;
        m_keys[2] = CrcByte(m_keys[2], static_cast<unsigned char>(m_keys[1] >> 24));
    }
    unsigned char StreamByte() const {
        // Only the low 16 bits of the third key take part, so the product fits in 32 bits. With
        // the initial key 0x34567890, t is 0x7892 and the stream byte is 0xAB.
        const std::uint32_t t = (m_keys[2] & 0xFFFF) | 2;
        return static_cast<unsigned char>(((t * (t ^ 1)) >> 8) & 0xFF);
    }

    std::uint32_t m_keys[3] = {0x12345678, 0x23456789, 0x34567890};
};

constexpr std::size_t kCryptHeaderSize = 12;
constexpr std::uint16_t kFlagEncrypted = 0x1;

constexpr std::uint16_t kFlagDataDescriptor = 0x8;

// The header before encryption: eleven fixed bytes (real archivers take random ones), then the
// check byte: the CRC's high byte, or the time's when the CRC follows the data.
std::string PlainCryptHeader(const ZipEntry& entry) {
    std::string header;
    // Runs for i from 0 to 10 and leaves the twelfth place to the check byte. The bytes start A5,
    // 80, EF and are the same on each run, so an entry gives the same archive every time.
    for (std::size_t i = 0; i + 1 < kCryptHeaderSize; ++i) {
        header.push_back(static_cast<char>(0xA5 ^ (i * 37)));
    }
    // Bit 3 counts whether it comes from extraFlags or from dataDescriptor. The default time
    // 13:26:36 is stored as 0x6B52, so its check byte is 0x6B. The CRC used otherwise is the
    // data's own, not statedCrc.
    header.push_back((entry.extraFlags & kFlagDataDescriptor) != 0 || entry.dataDescriptor
                         ? static_cast<char>(entry.dosTime >> 8)
                         : static_cast<char>(Crc(entry.data) >> 24));
    return header;
}

// One key state runs through the whole input, so the header and the data must be passed together
// in one call. The length does not change.
std::string Encrypt(std::string_view password, std::string_view plain) {
    CryptKeys keys(password);
    std::string out(plain.size(), '\0');
    for (std::size_t i = 0; i < plain.size(); ++i) {
        out[i] = static_cast<char>(keys.Encrypt(static_cast<unsigned char>(plain[i])));
    }
    return out;
}

std::string Payload(const ZipEntry& entry) {
    // Any method but 8 keeps the data as it is, and the damage setting is then ignored.
    if (entry.method != 8) {
        return entry.data;
    }
    switch (entry.damage) {
        case DeflateDamage::None:
            return Deflate(entry.data);
        case DeflateDamage::Corrupt: {
            // After a full flush the next byte starts a block header; 0x07 says "final block,
            // type 3", a block type that does not exist, so inflate stops with a data error.
            std::string out = Deflate(entry.data, entry.data.size() / 2);
            // Only the first half of the data went into the stream, rounded down: 5 bytes of data
            // leave 2 to inflate before the error.
            out += "\x07\xff\xff\xff";
            return out;
        }
        case DeflateDamage::Truncate: {
            // The cut removes the end of the stream, so its final block is never complete; a
            // stream of 41 bytes keeps 20.
            std::string out = Deflate(entry.data);
            out.resize(out.size() / 2);
            return out;
        }
    }
    // Reached by none of the enumerators, which all return above; it gives the function a value on
    // every path.
    return entry.data;
}

// The entry's data as the archive holds it: compressed, then encrypted with its header.
std::string StoredPayload(const ZipEntry& entry) {
    std::string payload = Payload(entry);
    if (entry.password) {
        // The payload grows by the 12 header bytes, and the compressed size that BuildZip states
        // includes them.
        payload = Encrypt(*entry.password, PlainCryptHeader(entry) + payload);
    }
    if (entry.flippedByte) {
        // The offset counts from the data, so 0 means byte 12 of an encrypted payload and byte 0
        // of a plain one.
        const std::size_t at = *entry.flippedByte + (entry.password ? kCryptHeaderSize : 0);
        // Also catches an empty payload, where no offset is valid.
        if (at >= payload.size()) {
            throw std::out_of_range("ZIP writer: the byte to flip is past the entry's data");
        }
        payload[at] = static_cast<char>(~payload[at]);
    }
    return payload;
}

// The fields that the local header and the central record share, from "version needed" on.
void PutCommonFields(std::string& out, const ZipEntry& entry, std::uint32_t crc,
                     std::uint32_t compressed, std::uint32_t uncompressed) {
    // Writes 24 bytes, ending with the name's length. The caller must put the extra field's length
    // straight after them; beyond that the two headers differ.
    Put16(out, kVersion);
    // Combined with OR, so a bit that extraFlags repeats does no harm.
    Put16(out, (entry.password ? kFlagEncrypted : 0) |
                   (entry.dataDescriptor ? kFlagDataDescriptor : 0) | entry.extraFlags);
    Put16(out, entry.method);
    Put16(out, entry.dosTime);
    Put16(out, entry.dosDate);
    Put32(out, crc);
    Put32(out, compressed);
    Put32(out, uncompressed);
    Put16(out, Size32(entry.name.size()));
}

constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint32_t kZip64Value32 = 0xFFFFFFFF;

void Put64(std::string& out, std::uint64_t value) {
    Put32(out, static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
    Put32(out, static_cast<std::uint32_t>(value >> 32));
}

// A ZIP64 extended information extra field holding `values` in their order.
std::string Zip64Extra(std::initializer_list<std::uint64_t> values) {
    std::string extra;
    Put16(extra, kZip64ExtraId);
    // The length leaves out the four bytes of id and length: two values state 16 and make a field
    // of 20 bytes.
    Put16(extra, Size32(values.size() * 8));
    for (const std::uint64_t value : values) {
        Put64(extra, value);
    }
    return extra;
}

}  // namespace

std::string BuildZip(const ZipArchive& archive) {
    std::string body;
    std::string central;
    // What each entry's record states, for the entries over its data.
    struct Stated {
        std::uint32_t offset, crc, compressed, uncompressed;
    };
    // Gains one element per entry, sharing ones included, so its indexes match those of
    // archive.entries.
    std::vector<Stated> stated;
    for (const ZipEntry& named : archive.entries) {
        // An entry over another's data states that entry's fields, under its own name.
        ZipEntry shared;
        if (named.sharesDataOf) {
            // The fields of its headers, without its data, which is never written again.
            const ZipEntry& source = archive.entries.at(*named.sharesDataOf);
            shared.name = named.name;
            shared.comment = named.comment;
            shared.method = source.method;
            shared.dosDate = source.dosDate;
            shared.dosTime = source.dosTime;
            shared.password = source.password;
            shared.extraFlags = source.extraFlags;
            shared.dataDescriptor = source.dataDescriptor;
            shared.extraField = source.extraField;
        }
        const ZipEntry& entry = named.sharesDataOf ? shared : named;
        const std::string payload = named.sharesDataOf ? std::string() : StoredPayload(entry);
        Stated fields{};
        if (named.sharesDataOf) {
            // Holds only the entries already written, so naming the entry itself or a later one
            // throws std::out_of_range here.
            fields = stated.at(*named.sharesDataOf);
        } else {
            // The body's size is the offset of the local header only as long as nothing of this
            // entry has been appended, so this must come before the writing below.
            fields = {Size32(body.size()), entry.statedCrc.value_or(Crc(entry.data)),
                      entry.statedCompressedSize.value_or(Size32(payload.size())),
                      entry.statedUncompressedSize.value_or(Size32(entry.data.size()))};
        }
        stated.push_back(fields);
        const auto [offset, crc, compressed, uncompressed] = fields;
        // Read from `named`, since `shared` is not given the setting and would say None.
        const bool zip64Sizes =
            named.zip64 == Zip64Fields::SizesAndOffset || named.zip64 == Zip64Fields::Sizes;
        const bool zip64Offset =
            named.zip64 == Zip64Fields::SizesAndOffset || named.zip64 == Zip64Fields::Offset;
        const bool localZip64 = named.zip64 == Zip64Fields::SizesAndOffset;

        if (!named.sharesDataOf) {
            Put32(body, kLocalHeaderSignature);
            const bool streamed = entry.dataDescriptor;
            // The uncompressed size goes first, as the field's order requires. The entry's own
            // extra field follows the ZIP64 one.
            const std::string localExtra =
                (localZip64 ? Zip64Extra({streamed ? 0 : uncompressed, streamed ? 0 : compressed})
                            : std::string()) +
                entry.extraField;
            // All ones send the reader to the ZIP64 field, which takes precedence over the 0 of a
            // streamed entry; that field then holds the zeros.
            const std::uint32_t localCompressed =
                localZip64 ? kZip64Value32 : (streamed ? 0 : compressed);
            const std::uint32_t localUncompressed =
                localZip64 ? kZip64Value32 : (streamed ? 0 : uncompressed);
            PutCommonFields(body, entry, streamed ? 0 : crc, localCompressed, localUncompressed);
            Put16(body, Size32(localExtra.size()));
            body += entry.name;
            body += localExtra;
            body += payload;
            if (streamed) {
                Put32(body, 0x08074b50);
                Put32(body, crc);
                // The descriptor does not state its own width: it takes 24 bytes with 8-byte sizes
                // and 16 with 4-byte ones, so the choice has to agree with the central record.
                if (zip64Sizes) {
                    Put64(body, compressed);
                    Put64(body, uncompressed);
                } else {
                    Put32(body, compressed);
                    Put32(body, uncompressed);
                }
            }
        }

        std::string centralExtra;
        // The field holds just the values that the record states as all ones, in the order
        // uncompressed, compressed, offset. They carry no labels, so a value too many or in
        // another place would be read as a different one.
        if (zip64Sizes) {
            centralExtra = zip64Offset ? Zip64Extra({uncompressed, compressed, offset})
                                       : Zip64Extra({uncompressed, compressed});
        } else if (zip64Offset) {
            centralExtra = Zip64Extra({offset});
        }
        centralExtra += entry.extraField;
        // The damaged signature differs in its first byte on disk, 51 instead of 50; the rest of
        // the record is written as usual.
        Put32(central, entry.damagedCentralRecord ? 0x02014b51 : kCentralHeaderSignature);
        Put16(central, kVersion);  // made by: FAT attributes, version 2.0
        // Takes the CRC and sizes as stated even for a streamed entry, whose local header has
        // zeros.
        PutCommonFields(central, entry, crc, zip64Sizes ? kZip64Value32 : compressed,
                        zip64Sizes ? kZip64Value32 : uncompressed);
        Put16(central, Size32(centralExtra.size()));
        Put16(central, Size32(entry.comment.size()));
        Put16(central, 0);  // disk number start
        Put16(central, 0);  // internal attributes
        Put32(central, kFileAttribute);
        Put32(central, zip64Offset ? kZip64Value32 : offset);
        central += entry.name;
        central += centralExtra;
        central += entry.comment;
    }

    std::string out = archive.prefix;
    // 22 is the end record's fixed part. The ZIP64 records are not counted, which costs at most a
    // reallocation.
    out.reserve(out.size() + body.size() + central.size() + 22 + archive.comment.size());
    out += body;
    out += central;
    const std::uint32_t count = Size32(archive.entries.size());
    if (count > 0xFFFF) {
        // More entries than the end record counts: the ZIP64 end record and its locator hold
        // the count, and the end record says 0xFFFF.
        const std::uint64_t at = body.size() + central.size();
        const auto put64 = [&out](std::uint64_t value) { Put64(out, value); };
        Put32(out, 0x06064b50);
        // Two 2-byte versions, two 4-byte disk numbers and four 8-byte values: 4 + 8 + 32 = 44.
        put64(44);  // the size of the rest of the record
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        put64(count);
        put64(count);
        put64(central.size());
        put64(body.size());
        Put32(out, 0x07064b50);
        Put32(out, 0);
        put64(at);
        Put32(out, 1);
    }
    Put32(out, kEndRecordSignature);
    Put16(out, 0);  // this disk
    Put16(out, 0);  // disk of the central directory
    // Without the cap, Put16 would write the low bits alone, and 65536 entries would be stated as
    // 0.
    Put16(out, std::min<std::uint32_t>(count, 0xFFFF));
    Put16(out, std::min<std::uint32_t>(count, 0xFFFF));
    Put32(out, Size32(central.size()));
    Put32(out, Size32(body.size()));
    Put16(out, Size32(archive.comment.size()));
    out += archive.comment;
    return out;
}

std::string WrongPasswordPassingCheckByte(const ZipEntry& entry) {
    // An entry without a password is treated as if encrypted with an empty one.
    const std::string right = entry.password.value_or("");
    const std::string plainHeader = PlainCryptHeader(entry);
    const std::string header = Encrypt(right, plainHeader);
    // Tries "wrong0", "wrong1" and so on, so the same entry gives the same answer each time. There
    // is no upper limit; at about one match in 256, a few hundred tries are typical.
    for (unsigned i = 0;; ++i) {
        std::string candidate = "wrong" + std::to_string(i);
        if (candidate == right) {
            continue;
        }
        CryptKeys keys(candidate);
        unsigned char last = 0;
        // All twelve bytes must be decrypted to judge the last, because each plain byte changes
        // the keys for the next.
        for (const char c : header) {
            last = keys.Decrypt(static_cast<unsigned char>(c));
        }
        if (last == static_cast<unsigned char>(plainHeader.back())) {
            return candidate;
        }
    }
}

std::string AesExtraField(std::uint16_t method) {
    std::string extra;
    Put16(extra, 0x9901);
    // Counts what follows: version 2, vendor 2, strength 1 and method 2 bytes.
    Put16(extra, 7);
    Put16(extra, 2);  // AE-2
    extra += "AE";
    extra.push_back(3);  // AES-256
    Put16(extra, method);
    return extra;
}

std::string UnicodePathExtraField(std::string_view utf8, std::string_view stored,
                                  std::optional<std::uint32_t> crc) {
    const auto value = crc.value_or(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size()))));
    std::string extra;
    Put16(extra, 0x7075);
    // The 5 is the version byte and the four of the CRC, so a name of 10 UTF-8 bytes states 15.
    Put16(extra, static_cast<std::uint16_t>(5 + utf8.size()));
    extra.push_back(1);
    Put16(extra, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(extra, static_cast<std::uint16_t>(value >> 16));
    extra += utf8;
    return extra;
}

std::filesystem::path WriteZip(const std::filesystem::path& dir, std::string_view fileName,
                               const ZipArchive& archive) {
    std::filesystem::path path = dir / fileName;
    WriteBytes(path, BuildZip(archive));
    return path;
}

void WriteLargeStoredZip(const std::filesystem::path& path,
                         const std::vector<LargeEntry>& entries) {
    constexpr std::size_t kChunk = 1024 * 1024;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::string central;
    // One buffer serves all entries, so memory use does not grow with their sizes.
    std::string chunk(kChunk, '\0');
    for (const LargeEntry& large : entries) {
        ZipEntry entry;
        entry.name = large.name;
        const std::uint32_t size = Size32(large.size);
        // Taken before the header is written, for the central record and for finding the CRC
        // again.
        const auto offset = static_cast<std::uint32_t>(file.tellp());
        // The CRC is known only after the data: the local header is mended afterwards.
        std::string header;
        Put32(header, kLocalHeaderSignature);
        // The CRC follows the 4-byte signature and five 2-byte fields, so it lies 14 bytes into
        // the header. The sum holds only while the header contains the signature alone.
        const std::size_t crcAt = header.size() + 10;
        PutCommonFields(header, entry, 0, size, size);
        Put16(header, 0);  // extra field length
        header += entry.name;
        file.write(header.data(), static_cast<std::streamsize>(header.size()));
        uLong crc = crc32(0L, Z_NULL, 0);
        for (std::uint64_t done = 0; done < large.size;) {
            const auto n =
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, large.size - done));
            for (std::size_t i = 0; i < n; ++i) {
                // Counts from the start of the entry, not the chunk, so the alphabet runs on
                // across chunks: the second one starts with 'w', as 1048576 % 26 is 22.
                chunk[i] = LargeEntryByte(done + i);
            }
            crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(n));
            file.write(chunk.data(), static_cast<std::streamsize>(n));
            done += n;
        }
        const auto end = file.tellp();
        std::string crcBytes;
        Put32(crcBytes, static_cast<std::uint32_t>(crc));
        file.seekp(static_cast<std::streamoff>(offset + crcAt));
        file.write(crcBytes.data(), 4);
        // Back to the end of the data; otherwise the next header would overwrite this entry.
        file.seekp(end);

        Put32(central, kCentralHeaderSignature);
        Put16(central, kVersion);
        PutCommonFields(central, entry, static_cast<std::uint32_t>(crc), size, size);
        Put16(central, 0);  // extra field length
        Put16(central, 0);  // comment length
        Put16(central, 0);  // disk number start
        Put16(central, 0);  // internal attributes
        Put32(central, kFileAttribute);
        Put32(central, offset);
        central += entry.name;
    }
    // The directory starts where the last entry ends, so this is read before the tail is written.
    const auto directoryAt = static_cast<std::uint32_t>(file.tellp());
    std::string tail = central;
    Put32(tail, kEndRecordSignature);
    Put16(tail, 0);
    Put16(tail, 0);
    Put16(tail, Size32(entries.size()));
    Put16(tail, Size32(entries.size()));
    Put32(tail, Size32(central.size()));
    Put32(tail, directoryAt);
    Put16(tail, 0);
    file.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    // Closing flushes what is still buffered, and a stream's error state persists, so the single
    // check below covers the earlier writes as well.
    file.close();
    if (!file) {
        throw std::runtime_error("ZIP writer: cannot write " + path.string());
    }
}

}  // namespace test_support
