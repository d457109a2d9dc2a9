#include "archive/isal_inflater.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <climits>

#include "archive/device_file_stream.h"

namespace archive {
namespace {

// The compressed data read at a time; taken only as large as the entry needs.
constexpr std::uint64_t kInputChunk = 128 * 1024;

}  // namespace

// The state is set up by isal_inflate_init for every entry and the buffers are written before
// they are read, so none of it is cleared here: an entry touches only the pages it uses.
IsalMemory::IsalMemory()
    : m_state(std::make_unique_for_overwrite<inflate_state>()),
      m_input(std::make_unique_for_overwrite<unsigned char[]>(kInputChunk)),
      m_pieces(std::make_unique_for_overwrite<char[]>(kIsalPieceSize)) {}

IsalMemory::~IsalMemory() = default;

IsalMemory& IsalMemory::OfThisThread() {
    thread_local IsalMemory memory;
    return memory;
}

IsalInflater::IsalInflater(const DeviceFileStream& file, const RawDeflateData& data,
                           std::size_t stepSize, IsalMemory& memory)
    : m_file(file),
      m_data(data),
      m_step(std::min<std::size_t>(stepSize, INT_MAX)),
      m_state(*memory.m_state),
      m_input(memory.m_input.get()),
      m_inputSize(
          static_cast<std::size_t>(std::clamp<std::uint64_t>(data.compressedSize, 1, kInputChunk))),
      m_inputPosition(data.position),
      m_inputRemaining(data.compressedSize) {
    isal_inflate_init(&m_state);
    // A raw deflate stream, whose output's CRC-32 (the one ZIP records) ISA-L keeps in `crc`.
    m_state.crc_flag = ISAL_GZIP_NO_HDR;
}

IsalInflater::~IsalInflater() = default;

int IsalInflater::Refuse() {
    m_refused = true;
    return -1;
}

bool IsalInflater::ReadInput() {
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_inputSize, m_inputRemaining));
    // A short read is a file that ends before its stated data does.
    if (ReadArchiveAt(m_file, m_inputPosition, m_input, wanted) != wanted) {
        return false;
    }
    m_inputPosition += wanted;
    m_inputRemaining -= wanted;
    m_state.next_in = m_input;
    m_state.avail_in = static_cast<std::uint32_t>(wanted);
    return true;
}

int IsalInflater::ReadStep(void* buffer) {
    if (m_refused) {
        return -1;
    }
    inflate_state& state = m_state;
    // Room for one byte past the stated size at most: any byte there refuses the data.
    const std::uint64_t room =
        std::min<std::uint64_t>(m_step, m_data.uncompressedSize - m_produced + 1);
    state.next_out = static_cast<std::uint8_t*>(buffer);
    state.avail_out = static_cast<std::uint32_t>(room);
    while (state.avail_out > 0 && state.block_state != ISAL_BLOCK_FINISH) {
        if (state.avail_in == 0 && m_inputRemaining > 0 && !ReadInput()) {
            return Refuse();
        }
        const std::uint32_t inBefore = state.avail_in;
        const std::uint32_t outBefore = state.avail_out;
        if (isal_inflate(&state) < 0) {
            return Refuse();  // an invalid block, symbol or distance
        }
        const bool progress = state.avail_in != inBefore || state.avail_out != outBefore ||
                              state.block_state == ISAL_BLOCK_FINISH;
        // Stuck with input at hand, or the stream wants more than its stated compressed size.
        if (!progress && (state.avail_in != 0 || m_inputRemaining == 0)) {
            return Refuse();
        }
    }
    const std::uint64_t made = room - state.avail_out;
    m_produced += made;
    if (m_produced > m_data.uncompressedSize) {
        return Refuse();
    }
    if (made > 0) {
        return static_cast<int>(made);
    }
    const bool passed = state.block_state == ISAL_BLOCK_FINISH &&
                        m_produced == m_data.uncompressedSize && state.crc == m_data.crc;
    return passed ? 0 : Refuse();
}

}  // namespace archive
