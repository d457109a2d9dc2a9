/*
 * Decrypts one password-protected zip entry and hands out its plain bytes in steps. Open locates
 * the data, through minizip's raw mode or, for Zip64 data, straight from the archive file, and
 * tests the password against the 12-byte header in front of it. After that, ReadStep pulls bytes
 * up through ReadStored and ReadRaw, inflates them if the entry is deflated, and keeps a running
 * CRC-32 and byte count. Key and inflate state carry over between steps, so an object reads its
 * entry once, front to back.
 */
#include "archive/encrypted_entry_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "archive/device_file_stream.h"
#include "archive/zip_handle.h"

namespace archive {
namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr uLong kFlagEncrypted = 0x1;
constexpr uLong kFlagDataDescriptor = 0x8;
constexpr uLong kFlagStrongEncryption = 0x40;
constexpr uLong kMethodAes = 99;

}  // namespace

bool IsEncryptedEntry(const unz_file_info64& info) {
    return (info.flag & kFlagEncrypted) != 0;
}

bool UsesStrongEncryption(const unz_file_info64& info) {
    return info.compression_method == kMethodAes || (info.flag & kFlagStrongEncryption) != 0;
}

EncryptedEntryReader::EncryptedEntryReader(unzFile zip, unsigned stepSize,
                                           const DeviceFileStream* file)
    : m_zip(zip), m_step(stepSize), m_file(file) {}

EncryptedEntryReader::~EncryptedEntryReader() {
    // Unlike plain entries, whose failure paths leave the entry for the archive's close, every
    // attempt with another password opens the entry afresh.
    Close();
    if (m_streamInit) {
        inflateEnd(&m_stream);
    }
    TraditionalKeysWipe(&m_keys);
}

int EncryptedEntryReader::Open(const char* password) {
    if (const int result =
            unzGetCurrentFileInfo64(m_zip, &m_info, nullptr, 0, nullptr, 0, nullptr, 0);
        result != UNZ_OK) {
        return result;
    }
    if (m_info.compression_method != 0 && m_info.compression_method != Z_DEFLATED) {
        return UNZ_BADZIPFILE;
    }
    if (m_file != nullptr) {
        Zip64Lookup lookup = FindZip64Data(m_zip, *m_file, m_info);
        if (lookup.kind == Zip64Lookup::Kind::Unsound) {
            m_whyNotOpened = std::move(lookup.why);
            return UNZ_BADZIPFILE;
        }
        if (lookup.kind == Zip64Lookup::Kind::Found) {
            // Minizip cannot open this data: its raw bytes are read here.
            m_zip64 = lookup.data;
            m_info.compressed_size = m_zip64->compressedSize;
            m_info.uncompressed_size = m_zip64->uncompressedSize;
        }
    }
    // Raw mode makes minizip return the bytes as stored, neither decrypted nor inflated; both are
    // done here.
    if (!m_zip64) {
        int method = 0;
        if (const int opened = unzOpenCurrentFile2(m_zip, &method, nullptr, /*raw=*/1);
            opened != UNZ_OK) {
            return opened;
        }
        m_opened = true;
    }
    std::array<unsigned char, kHeaderSize> header{};
    if (ReadStored(header.data(), kHeaderSize) != static_cast<int>(kHeaderSize)) {
        return UNZ_BADZIPFILE;
    }
    // The header must go through the same keys as the data, since decrypting it brings them to the
    // state in which the data's first byte was encrypted.
    TraditionalKeysInit(&m_keys, password);
    TraditionalKeysDecrypt(&m_keys, header.data(), header.size());
    // The last header byte repeats the CRC's high byte, or, for an entry whose CRC follows its
    // data, the high byte of its time.
    const unsigned check = (m_info.flag & kFlagDataDescriptor) != 0
                               ? (m_info.dosDate >> 8) & 0xFF
                               : static_cast<unsigned>(m_info.crc >> 24) & 0xFF;
    // With a CRC of 0xA1B2C3D4 the last byte must be 0xA1. One byte lets about one wrong password
    // in 256 through, so UNZ_OK does not prove the password right; only the CRC over the whole
    // data tells.
    if (header.back() != check) {
        return kWrongPassword;
    }
    m_deflated = m_info.compression_method == Z_DEFLATED;
    if (m_deflated) {
        if (inflateInit2(&m_stream, -MAX_WBITS) != Z_OK) {
            return UNZ_INTERNALERROR;
        }
        m_streamInit = true;
        m_input = std::make_unique<unsigned char[]>(m_step);
    }
    return UNZ_OK;
}

int EncryptedEntryReader::ReadStored(unsigned char* buffer, unsigned size) {
    if (!m_zip64) {
        return unzReadCurrentFile(m_zip, buffer, size);
    }
    // As minizip's raw reads: up to the stated compressed size.
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, m_zip64->compressedSize - m_zip64Read));
    // With 100 bytes stated, 12 taken by the header and steps of 64, the reads give 64, 24 and
    // then 0, which is the normal end.
    if (ReadArchiveAt(*m_file, m_zip64->position + m_zip64Read, buffer, want) != want) {
        return UNZ_ERRNO;  // the file ends before the data does
    }
    m_zip64Read += want;
    return static_cast<int>(want);
}

int EncryptedEntryReader::ReadRaw(unsigned char* buffer, unsigned size) {
    const int read = ReadStored(buffer, size);
    // Each decrypted byte changes the keys, so every stored byte has to pass here exactly once and
    // in order.
    if (read > 0) {
        TraditionalKeysDecrypt(&m_keys, buffer, static_cast<std::size_t>(read));
    }
    return read;
}

int EncryptedEntryReader::ReadStep(void* buffer) {
    if (m_ended || m_step == 0) {
        m_lastStep = 0;
        return 0;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    const int n = m_deflated ? InflateStep(out) : ReadRaw(out, m_step);
    m_lastStep = n;
    if (n < 0) {
        return n;
    }
    if (n == 0) {
        // Stored data ends with its raw bytes; a deflate stream must end by itself.
        if (!m_deflated) {
            m_ended = true;
        }
        return 0;
    }
    // Counted over the final output, after inflating, because the record's CRC-32 and uncompressed
    // size describe that.
    m_crc = crc32(m_crc, out, static_cast<uInt>(n));
    m_given += static_cast<std::uint64_t>(n);
    return n;
}

// Explains a failure already found, from the earliest cause to the last; the final message is
// reached without comparing the CRCs.
std::string EncryptedEntryReader::WhyNotVerified() const {
    if (m_lastStep < 0) {
        return "its decrypted data cannot be read past byte " + std::to_string(m_given) +
               " (result " + std::to_string(m_lastStep) + ")";
    }
    if (!m_ended) {
        return "its decrypted data ends before its deflate stream does";
    }
    char crcs[48];
    std::snprintf(crcs, sizeof crcs, "CRC-32 %08x, not %08x", static_cast<unsigned>(m_crc),
                  static_cast<unsigned>(m_info.crc));
    if (m_given != m_info.uncompressed_size) {
        return "its decrypted data came to " + std::to_string(m_given) + " bytes, not the " +
               std::to_string(m_info.uncompressed_size) + " its record states (" + crcs + ")";
    }
    return std::string("its decrypted data is damaged: ") + crcs;
}

// Fills up to one step of output, reading more input whenever inflate has used up the last. Input
// left over when the output is full stays in m_stream for the next call.
int EncryptedEntryReader::InflateStep(unsigned char* buffer) {
    m_stream.next_out = buffer;
    m_stream.avail_out = m_step;
    while (m_stream.avail_out > 0) {
        if (m_stream.avail_in == 0) {
            const int read = ReadRaw(m_input.get(), m_step);
            if (read < 0) {
                return read;
            }
            if (read == 0) {
                break;  // the raw data ran out before the stream ended
            }
            m_stream.next_in = m_input.get();
            m_stream.avail_in = static_cast<uInt>(read);
        }
        const int result = inflate(&m_stream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            m_ended = true;
            break;
        }
        // Z_BUF_ERROR only means that inflate needs more input or room. A positive result such as
        // Z_NEED_DICT becomes Z_DATA_ERROR, since the caller would take it for a byte count.
        if (result != Z_OK && result != Z_BUF_ERROR) {
            return result < 0 ? result : Z_DATA_ERROR;
        }
    }
    return static_cast<int>(m_step - m_stream.avail_out);
}

int EncryptedEntryReader::Close() {
    if (!m_opened) {
        return UNZ_OK;
    }
    // Cleared first, so a second call, such as the destructor's, does nothing. Zip64 data read
    // directly never sets it.
    m_opened = false;
    return unzCloseCurrentFile(m_zip);
}

}  // namespace archive
