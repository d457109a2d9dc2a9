#include "archive/entry_data_reader.h"

#include <isa-l/crc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "archive/device_file_stream.h"
#include "archive/zip64_entry.h"
#include "archive/zip_handle.h"

namespace archive {
namespace {

// Room to inflate ahead, and the raw data read at a time. Both are taken only as large as the
// entry's stated sizes need, so a small entry costs small buffers.
constexpr std::uint64_t kOutputAhead = 512 * 1024;
constexpr std::size_t kInputChunk = 128 * 1024;

}  // namespace

EntryDataReader::EntryDataReader(unzFile zip, unsigned stepSize, const DeviceFileStream* file)
    : m_zip(zip), m_step(stepSize), m_file(file) {}

EntryDataReader::~EntryDataReader() {
    if (m_streamInit) {
        inflateEnd(&m_stream);
    }
}

int EntryDataReader::Open() {
    unz_file_info64 info{};
    const int result = unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    std::optional<Zip64EntryData> zip64;
    if (result == UNZ_OK && m_file != nullptr) {
        Zip64Lookup lookup = FindZip64Data(m_zip, *m_file, info);
        if (lookup.kind == Zip64Lookup::Kind::Unsound) {
            m_whyNotOpened = std::move(lookup.why);
            return UNZ_BADZIPFILE;
        }
        if (lookup.kind == Zip64Lookup::Kind::Found) {
            zip64 = lookup.data;
            info.compressed_size = zip64->compressedSize;
            info.uncompressed_size = zip64->uncompressedSize;
        }
    }
    m_recordSize = info.uncompressed_size;
    m_recordCrc = static_cast<std::uint32_t>(info.crc);
    if (zip64) {
        // Minizip cannot open this data: it is read here from where its local header ends.
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
            m_whyNotOpened = "compression method " + std::to_string(info.compression_method) +
                             " is not supported";
            return UNZ_BADZIPFILE;
        }
        m_zip64 = true;
        m_inputPosition = zip64->position;
        m_inputRemaining = zip64->compressedSize;
        m_stated = info.uncompressed_size;
        if (info.compression_method == 0) {
            return UNZ_OK;
        }
    } else {
        if (result != UNZ_OK || info.compression_method != Z_DEFLATED) {
            m_handedBack = true;
            return OpenCurrentEntry(m_zip);
        }
        const int opened = unzOpenCurrentFile2(m_zip, nullptr, nullptr, /*raw=*/1);
        if (opened != UNZ_OK) {
            return opened;
        }
        if (m_file != nullptr) {
            // Where minizip itself would read the data: after the local header, past any bytes
            // in front of the archive.
            m_inputPosition = unzGetCurrentFileZStreamPos64(m_zip);
            m_inputRemaining = info.compressed_size;
        }
    }
    // The same stream minizip sets up: raw deflate with a 32 KiB window.
    if (const int init = inflateInit2(&m_stream, -MAX_WBITS); init != Z_OK) {
        return init;
    }
    m_streamInit = true;
    m_ahead = true;
    m_stated = info.uncompressed_size;
    // One byte past the stated size is inflated, so that the last step is known to end cleanly.
    m_outputSize = static_cast<std::size_t>(std::min<std::uint64_t>(
                       kOutputAhead, std::max<std::uint64_t>(m_stated, m_step))) +
                   1;
    m_inputSize =
        static_cast<std::size_t>(std::clamp<std::uint64_t>(info.compressed_size, 1, kInputChunk));
    // Encrypted data would have to be decrypted first.
    if (m_file != nullptr && (info.flag & 1) == 0) {
        m_raw = RawDeflateData{.position = m_inputPosition,
                               .compressedSize = info.compressed_size,
                               .uncompressedSize = info.uncompressed_size,
                               .crc = static_cast<std::uint32_t>(info.crc)};
    }
    return UNZ_OK;
}

int EntryDataReader::ReadStep(void* buffer) {
    const int read = ReadStepUnchecked(buffer);
    if (read > 0) {
        // ISA-L's CRC-32 is zlib's, several times as fast.
        m_handedCrc = crc32_gzip_refl(m_handedCrc, static_cast<const unsigned char*>(buffer),
                                      static_cast<std::uint64_t>(read));
        m_handedSize += static_cast<std::uint64_t>(read);
    }
    m_lastStep = read;
    return read;
}

bool EntryDataReader::Intact() const {
    return m_passedElsewhere ||
           (m_lastStep == 0 && m_handedSize == m_recordSize && m_handedCrc == m_recordCrc);
}

std::string EntryDataReader::WhyNotIntact() const {
    if (m_lastStep < 0) {
        if (m_zip64) {
            return "its data cannot be read past byte " + std::to_string(m_handedSize) +
                   " (result " + std::to_string(m_lastStep) + ")";
        }
        return "its data cannot be read (minizip result " + std::to_string(m_lastStep) + ")";
    }
    if (m_lastStep > 0) {
        return "its data was not read to its end";
    }
    char crcs[48];
    std::snprintf(crcs, sizeof crcs, "CRC-32 %08x, not %08x", static_cast<unsigned>(m_handedCrc),
                  static_cast<unsigned>(m_recordCrc));
    if (m_handedSize != m_recordSize) {
        return "its data came to " + std::to_string(m_handedSize) + " bytes, not the " +
               std::to_string(m_recordSize) + " its record states (" + crcs + ")";
    }
    return std::string("its data is damaged: ") + crcs;
}

int EntryDataReader::ReadStepUnchecked(void* buffer) {
    if (m_step == 0) {
        return 0;
    }
    if (m_zip64 && !m_ahead) {
        return ReadStoredStep(buffer);
    }
    if (!m_ahead || m_handedBack) {
        return unzReadCurrentFile(m_zip, buffer, m_step);
    }
    return ReadAhead(buffer);
}

int EntryDataReader::ReadAhead(void* buffer) {
    // minizip never reads past the stated size: a step there is empty.
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_step, m_stated - m_given));
    if (want == 0) {
        return 0;
    }
    for (;;) {
        const std::size_t available = m_end - m_begin;
        // Inflated past the step's end: the step is whole and nothing in it or right after it
        // failed. After a clean end of the stream, what is left is the last step.
        if (available > want || (m_ended && available > 0)) {
            const std::size_t n = std::min(available, want);
            std::memcpy(buffer, m_output.get() + m_begin, n);
            m_begin += n;
            m_given += n;
            ++m_steps;
            return static_cast<int>(n);
        }
        if (m_ended) {
            return 0;  // UNZ_EOF
        }
        if (m_stopped && m_zip64) {
            // There is no minizip to hand this data back to. As in minizip's steps, a step that
            // the inflated bytes fill is whole; any other is the failure.
            if (available == want) {
                std::memcpy(buffer, m_output.get() + m_begin, available);
                m_begin += available;
                m_given += available;
                ++m_steps;
                return static_cast<int>(available);
            }
            return m_stopResult;
        }
        if (m_stopped) {
            return ReadThroughMinizip(buffer);
        }
        Inflate();
    }
}

void EntryDataReader::Inflate() {
    // Taken at the first step, so that an entry copied beside this reader (RawData) costs none.
    if (!m_output) {
        m_output = std::make_unique_for_overwrite<unsigned char[]>(m_outputSize);
        m_input = std::make_unique_for_overwrite<unsigned char[]>(m_inputSize);
    }
    // Keep what is not handed out yet at the front, then fill the rest.
    if (m_begin > 0) {
        std::memmove(m_output.get(), m_output.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    while (m_end < m_outputSize) {
        if (m_stream.avail_in == 0 && !m_inputDone && !ReadInput()) {
            m_stopped = true;
            m_stopResult = UNZ_ERRNO;
            return;
        }
        // Up to one byte past the stated size, counted without overflow for any stated size.
        const std::uint64_t toStated = m_inflated > m_stated ? 0 : m_stated - m_inflated;
        const std::uint64_t wanted =
            m_inflated > m_stated ? 0 : std::min(toStated, kOutputAhead) + 1;
        const std::uint64_t room = std::min<std::uint64_t>(m_outputSize - m_end, wanted);
        if (room == 0) {
            return;  // a byte past the stated size is known: nothing beyond it is needed
        }
        m_stream.next_out = m_output.get() + m_end;
        m_stream.avail_out = static_cast<uInt>(room);
        int result = inflate(&m_stream, Z_SYNC_FLUSH);
        if (result >= 0 && m_stream.msg != nullptr) {
            result = Z_DATA_ERROR;
        }
        const std::size_t made = static_cast<std::size_t>(room - m_stream.avail_out);
        m_end += made;
        m_inflated += made;
        if (result == Z_STREAM_END) {
            m_ended = true;
            return;
        }
        if (result != Z_OK) {
            // Damage, or input that ran out: minizip decides where the steps stop.
            m_stopped = true;
            m_stopResult = result < 0 ? result : Z_DATA_ERROR;
            return;
        }
        if (made == 0 && m_stream.avail_in == 0 && m_inputDone) {
            m_stopped = true;
            m_stopResult = Z_BUF_ERROR;
            return;
        }
    }
}

bool EntryDataReader::ReadInput() {
    std::size_t n = 0;
    if (m_file != nullptr) {
        // The entry's data as minizip reads it: from its position, up to its stated compressed
        // size. A short read is a file that ends early, which minizip must answer.
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(m_inputSize, m_inputRemaining));
        n = ReadArchiveAt(*m_file, m_inputPosition, m_input.get(), wanted);
        if (n != wanted) {
            return false;
        }
        m_inputPosition += n;
        m_inputRemaining -= n;
    } else {
        const int read =
            unzReadCurrentFile(m_zip, m_input.get(), static_cast<unsigned>(m_inputSize));
        if (read < 0) {
            return false;
        }
        n = static_cast<std::size_t>(read);
    }
    m_inputDone = n == 0;
    m_stream.next_in = m_input.get();
    m_stream.avail_in = static_cast<uInt>(n);
    return true;
}

int EntryDataReader::ReadStoredStep(void* buffer) {
    // Minizip's steps of stored data: never past either stated size.
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>({m_step, m_inputRemaining, m_stated - m_given}));
    if (want == 0) {
        return 0;
    }
    if (ReadArchiveAt(*m_file, m_inputPosition, buffer, want) != want) {
        return UNZ_ERRNO;  // the file ends before the data does
    }
    m_inputPosition += want;
    m_inputRemaining -= want;
    m_given += want;
    return static_cast<int>(want);
}

int EntryDataReader::ReadThroughMinizip(void* buffer) {
    m_handedBack = true;
    unzCloseCurrentFile(m_zip);
    if (const int opened = OpenCurrentEntry(m_zip); opened != UNZ_OK) {
        return opened;
    }
    // Every step handed out was whole and inflated past; minizip gives each of them again.
    for (std::uint64_t i = 0; i < m_steps; ++i) {
        const int n = unzReadCurrentFile(m_zip, buffer, m_step);
        if (n != static_cast<int>(m_step)) {
            return n > 0 ? UNZ_INTERNALERROR : n;
        }
    }
    return unzReadCurrentFile(m_zip, buffer, m_step);
}

int EntryDataReader::Close() {
    if (m_zip64) {
        return UNZ_OK;  // minizip never opened it
    }
    return unzCloseCurrentFile(m_zip);
}

}  // namespace archive
