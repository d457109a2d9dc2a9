#pragma once

// Writing an open entry's data into its output file, in the steps the reader hands out: what
// plain and encrypted entries share, and the one loop through which every extracted byte
// passes.

#include <minizip/unzip.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "archive/archive_messages.h"
#include "archive/dos_date.h"
#include "archive/entry_access.h"
#include "archive/output_path.h"
#include "archive/progress_observer.h"
#include "platform/byte_file_output.h"

namespace archive {

class EntryDataReader;
class IsalMemory;

// The progress of one entry's copy, for the observer if there is one: the entry's start, the
// bytes written and its end (when this goes), and whether the observer asked to stop.
class ProgressScope {
  public:
    ProgressScope(ProgressObserver* observer, const OutputPath& path, std::uint64_t size);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // `count` more bytes written; false once the observer has asked to stop.
    bool Add(std::size_t count);
    // The file was started again from nothing.
    void Restart() { m_done = 0; }
    bool Cancelled() const { return m_cancelled; }

  private:
    ProgressObserver* m_observer;
    std::uint64_t m_done = 0;
    bool m_cancelled = false;
};

inline constexpr unsigned kCopyBufferSize = 16384;
// The output file holds the copy steps and writes them out a quarter mebibyte at a time, as the
// C library's buffered fwrite would; a failure to write them out fails a later step or the close.
inline constexpr std::size_t kOutputBufferSize = 256 * 1024;

// Reads `source` into `buffer` and writes each step to `file` until a step of 0 or less, whose
// result it returns, until a write comes back short (`writeFailed`, and the step's result), or
// until `progress`, when given, is told to stop after a step (the step's result). `unbuffered`
// sends every step straight to the file, past its buffer: for large steps, which copying into
// the buffer would only slow down.
template <typename Source>
int CopySteps(Source& source, std::span<char> buffer, platform::OutputFile& file, bool& writeFailed,
              ProgressScope* progress = nullptr, bool unbuffered = false) {
    for (;;) {
        const int read = source.ReadStep(buffer.data());
        if (read <= 0) {
            return read;
        }
        const auto count = static_cast<std::size_t>(read);
        const std::size_t written = unbuffered ? file.WriteUnbuffered(buffer.data(), count)
                                               : file.Write(buffer.data(), count);
        if (written < count) {
            writeFailed = true;
            return read;
        }
        if (progress != nullptr && !progress->Add(count)) {
            return read;
        }
    }
}

// Copies the steps of `entry` (ReadStep with unzReadCurrentFile's results, kCopyBufferSize
// bytes each) into `file` until a step of 0 or less, whose result is left in `lastRead`. False
// when a write came back short; the part written stays. `progress`, when given, hears of every
// step and may stop the copy after one (the part written stays for the caller to delete).
template <typename Reader>
bool CopyEntrySteps(Reader& entry, platform::OutputFile& file, int& lastRead,
                    ProgressScope* progress = nullptr) {
    std::array<char, kCopyBufferSize> buffer;
    bool writeFailed = false;
    lastRead = CopySteps(entry, std::span(buffer), file, writeFailed, progress);
    return !writeFailed;
}

// The same for a plain entry, whose deflated data is first inflated with ISA-L (IsalInflater)
// in `memory`. When ISA-L's result is refused or cannot be written, the file is started again
// and filled from the entry's steps, so the file, `lastRead` and the place of a write failure
// are what the steps alone would give.
bool CopyEntrySteps(EntryDataReader& entry, platform::OutputFile& file, int& lastRead,
                    IsalMemory& memory, ProgressScope* progress = nullptr);
// The same with memory of its own.
bool CopyEntrySteps(EntryDataReader& entry, platform::OutputFile& file, int& lastRead,
                    ProgressScope* progress = nullptr);

// The causes of an output file's failures for their trace lines: why `output` could create no
// file at `path` (also when the path does not fit); and `what` ("cannot write") of the file at
// `path` with errno `error`, 0 for a write that simply took nothing. Empty when the trace is off.
std::string CreateFailureCause(const OutputPath& path, const platform::ByteFileOutput& output);
std::string WriteFailureCause(std::string_view what, const OutputPath& path, int error);

// Copies the steps of `entry` (CopyEntrySteps) into a pending file beside `path` and, once the
// data is complete and has passed its check (EntryDataReader::Intact), gives it the entry's
// modification time from `info` and the name at `path`, replacing whatever stood there
// (ByteFileOutput::Publish). Nothing ever stands under that name that is not the whole entry. 0
// when the file is in place; kExtractionCancelled when the progress observer of `access` stopped
// it (no box, and the name keeps what it held); 1 after the box of what failed: no file can be
// made there (also when the path does not fit), fewer bytes were written than read or the data
// could not be written out, or the data is damaged ("Error reading ZIP file": a negative step, a
// size or CRC-32 other than the record states). The entry stays open either way.
int WriteEntryFile(EntryDataReader& entry, const OutputPath& path, platform::ByteFileOutput& output,
                   const unz_file_info64& info, const EntryAccess& access);

// The box and trace line of a pending file that cannot take its place at `path`: Publish's
// NotCreated or Failed. Returns 1.
int ShowPublishFailure(platform::ByteFileOutput::PublishResult result, const OutputPath& path,
                       const platform::ByteFileOutput& output, const EntryAccess& access);

}  // namespace archive
