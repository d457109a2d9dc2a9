#pragma once

// The data of the current entry, read in fixed steps with exactly the results that minizip's
// unzReadCurrentFile gives for steps of that size: the same bytes, the same step counts, and the
// same first result of 0 or less, for intact data, damaged data, stated sizes that do not match
// and unreadable input alike.
//
// Why not unzReadCurrentFile itself: handed a 16 KiB buffer, inflate spends much of its time
// copying matches out of its window, since every call starts with an empty output. For deflated
// entries this reader inflates ahead into a larger buffer of its own (the raw entry data still
// comes through minizip) and hands out a step only once it has inflated past that step's end.
// minizip's result for a step depends only on the data up to the next symbol after the step, so
// a step inflated past cannot come out otherwise. Anything that stops the inflating ahead short
// of that (damage, missing input, a failed read) hands the entry back to minizip: it is opened
// again, the steps already given are read once more, and minizip answers every step after them.
// Stored entries go to minizip directly.
//
// minizip opens the raw data and checks the entry's local header; the compressed bytes are then
// read straight from the archive file when the reader is given it, since minizip's raw reads
// copy them byte by byte and sum a check nobody looks at, and through minizip otherwise. The
// data of a ZIP64 entry, which minizip cannot open, is found and read here alone: its steps are
// minizip's as long as the data is intact, and damage ends them with a negative step at once.

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/isal_inflater.h"

namespace archive {

class DeviceFileStream;

class EntryDataReader {
  public:
    // Reads the current entry of `zip` in steps of `stepSize` bytes; `file`, when given, is the
    // archive file that `zip` reads (ArchiveFileOf).
    EntryDataReader(unzFile zip, unsigned stepSize, const DeviceFileStream* file = nullptr);
    ~EntryDataReader();
    EntryDataReader(const EntryDataReader&) = delete;
    EntryDataReader& operator=(const EntryDataReader&) = delete;

    // Opens the entry's data, with the checks and the result of OpenCurrentEntry. An entry
    // whose record leaves its sizes or offset to ZIP64 (zip64_entry.h) is read from the archive
    // file here instead, which needs the file; its failure to open is UNZ_BADZIPFILE.
    int Open();
    // After Open failed on a check of its own rather than minizip's: why, in words for a trace
    // line; empty otherwise.
    const std::string& WhyNotOpened() const { return m_whyNotOpened; }
    // The next step into `buffer` (at least stepSize bytes): the result unzReadCurrentFile gives
    // for it, the byte count or 0 at the end or a negative error.
    int ReadStep(void* buffer);
    // unzCloseCurrentFile; its result says nothing about the steps already read.
    int Close();

    // After a step of 0 or less: whether the steps handed out are the entry's whole data as its
    // record states it, ending cleanly (a step of 0, never a negative one) at the stated
    // uncompressed size with the stated CRC-32. False before that step, after a negative one,
    // and for data that is short, long or damaged: minizip's steps stop at the stated size and
    // leave a CRC-32 mismatch unsaid, and neither may pass for a complete file.
    bool Intact() const;
    // The entry's data was checked as a whole elsewhere (IsalInflater) and passed.
    void PassedElsewhere() { m_passedElsewhere = true; }
    // Why Intact is false, in words for a trace line.
    std::string WhyNotIntact() const;
    // The handle whose current entry this reads.
    unzFile Handle() const { return m_zip; }

    // After Open, where a deflated entry's data lies in the archive file, for an inflater that
    // reads it beside this reader (IsalInflater): none for a stored or an encrypted entry or
    // without the archive file. Reading it there leaves this reader's steps as they are.
    const std::optional<RawDeflateData>& RawData() const { return m_raw; }
    // The archive file this reader was given, if any.
    const DeviceFileStream* ArchiveFile() const { return m_file; }

  private:
    int ReadStepUnchecked(void* buffer);
    int ReadAhead(void* buffer);
    void Inflate();
    int ReadThroughMinizip(void* buffer);
    int ReadStoredStep(void* buffer);

    bool ReadInput();

    unzFile m_zip;
    unsigned m_step;
    const DeviceFileStream* m_file;
    std::uint64_t m_inputPosition = 0;   // of the next raw byte in the archive file
    std::uint64_t m_inputRemaining = 0;  // raw bytes still to read, of the stated compressed size
    std::optional<RawDeflateData> m_raw;
    bool m_ahead = false;       // deflated data, inflated here
    bool m_handedBack = false;  // minizip answers the steps now
    bool m_streamInit = false;
    z_stream m_stream{};
    std::uint64_t m_stated = 0;  // the stated uncompressed size: no step goes past it
    std::uint64_t m_given = 0;   // bytes handed out in steps
    std::uint64_t m_steps = 0;   // steps handed out
    std::uint64_t m_inflated = 0;
    bool m_ended = false;    // the deflate stream ended cleanly
    bool m_stopped = false;  // inflating ahead met something only minizip can answer
    bool m_inputDone = false;
    std::unique_ptr<unsigned char[]> m_input;
    std::size_t m_inputSize = 0;
    std::unique_ptr<unsigned char[]> m_output;
    std::size_t m_outputSize = 0;
    std::size_t m_begin = 0;  // m_output[m_begin, m_end) is inflated and not handed out yet
    std::size_t m_end = 0;
    // What the record states of the whole data, and what the steps handed out came to.
    std::uint64_t m_recordSize = 0;
    std::uint32_t m_recordCrc = 0;
    std::uint64_t m_handedSize = 0;
    std::uint32_t m_handedCrc = 0;
    int m_lastStep = 1;  // above 0 until a step of 0 or less ends the data
    bool m_passedElsewhere = false;
    // A ZIP64 entry: read from m_file alone, minizip never opens it.
    bool m_zip64 = false;
    int m_stopResult = 0;  // what stopped the inflating ahead, for a ZIP64 entry's step
    std::string m_whyNotOpened;
};

}  // namespace archive
