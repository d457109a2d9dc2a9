#pragma once

// A deflated entry inflated with ISA-L, straight from the archive file, checked against its
// record: the data is accepted only when the stream ends cleanly within the stated compressed
// size, at exactly the stated uncompressed size, with the stated CRC-32. Data that passes gives
// the bytes minizip gives for the entry; anything else (a stream ISA-L refuses, input that runs
// out, a size or CRC-32 that differs) is refused, and the caller reads the entry through the
// step-exact reader instead, which answers such data as minizip does.
//
// ISA-L inflates two to three times as fast as zlib; the check is what lets its output stand
// in for minizip's, since the two libraries need not stop at the same place in damaged data.

#include <cstddef>
#include <cstdint>
#include <memory>

struct inflate_state;

namespace archive {

class DeviceFileStream;

// Where a deflated entry's data lies in the archive file, and what its record says of it.
struct RawDeflateData {
    std::uint64_t position = 0;  // of the first compressed byte
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t crc = 0;
};

// The memory inflating takes: ISA-L's state, the compressed data read at a time, and room for
// the inflated pieces (kIsalPieceSize bytes, the callers' to use). Whoever inflates many entries
// keeps one, so that each entry does not take and touch it afresh.
inline constexpr std::size_t kIsalPieceSize = 256 * 1024;

class IsalMemory {
  public:
    IsalMemory();
    ~IsalMemory();
    IsalMemory(const IsalMemory&) = delete;
    IsalMemory& operator=(const IsalMemory&) = delete;

    char* Pieces() { return m_pieces.get(); }

    // The calling thread's memory, taken at its first use and kept until the thread ends: the
    // entries inflated one after another on a thread share it instead of each taking its own.
    static IsalMemory& OfThisThread();

  private:
    friend class IsalInflater;
    std::unique_ptr<inflate_state> m_state;
    std::unique_ptr<unsigned char[]> m_input;
    std::unique_ptr<char[]> m_pieces;
};

class IsalInflater {
  public:
    // Inflates `data` of `file` in steps of up to `stepSize` bytes, with `memory`, which no other
    // inflater may use while this one lives.
    IsalInflater(const DeviceFileStream& file, const RawDeflateData& data, std::size_t stepSize,
                 IsalMemory& memory);
    ~IsalInflater();
    IsalInflater(const IsalInflater&) = delete;
    IsalInflater& operator=(const IsalInflater&) = delete;

    // The next piece of the data into `buffer` (stepSize bytes): its byte count; 0 once the
    // whole data has been given and passed the check; negative when the data is refused (from
    // then on every call is). Bytes given before a refusal are not the entry's.
    int ReadStep(void* buffer);

  private:
    int Refuse();
    bool ReadInput();

    const DeviceFileStream& m_file;
    RawDeflateData m_data;
    std::size_t m_step;
    inflate_state& m_state;
    unsigned char* m_input;
    std::size_t m_inputSize = 0;
    std::uint64_t m_inputPosition = 0;
    std::uint64_t m_inputRemaining = 0;
    std::uint64_t m_produced = 0;
    bool m_refused = false;
};

}  // namespace archive
