#pragma once

// Writing an open entry's data into its output file, in the steps the reader hands out: what
// plain and encrypted entries share.

#include <array>
#include <cstddef>

#include "archive/archive_messages.h"
#include "archive/output_path.h"
#include "platform/byte_file_output.h"

namespace archive {

inline constexpr unsigned kCopyBufferSize = 16384;
// The output file holds the copy steps and writes them out a quarter mebibyte at a time, as the
// C library's buffered fwrite would; a failure to write them out fails a later step or the close.
inline constexpr std::size_t kOutputBufferSize = 256 * 1024;

// Creates or truncates the file at `path` and copies the steps of `entry` (ReadStep with
// unzReadCurrentFile's results) into it until a step of 0 or less, whose result is left in
// `lastRead`. 0 when the file was written and closed; 1 after the box of what failed: the file
// cannot be created (also when the path does not fit), fewer bytes were written than read (the
// partial file stays), or the close lost written data. The entry stays open either way.
template <typename Reader>
int WriteEntryFile(Reader& entry, const OutputPath& path, platform::ByteFileOutput& output,
                   int& lastRead) {
    auto file = path.Fits() ? output.Create(path.Bytes(), kOutputBufferSize) : std::nullopt;
    if (!file) {
        ShowArchiveError(kErrorOpeningOutputFiles, kWorkerCaption);
        return 1;
    }
    std::array<char, kCopyBufferSize> buffer;
    for (;;) {
        lastRead = entry.ReadStep(buffer.data());
        if (lastRead <= 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(lastRead);
        if (file->Write(buffer.data(), count) < count) {
            file->Close();
            ShowArchiveError(kErrorWritingOutputFiles, kWorkerCaption);
            return 1;
        }
    }
    // A close that fails has lost written data, which must not pass as a complete extraction.
    if (!file->Close()) {
        ShowArchiveError(kErrorWritingOutputFiles, kWorkerCaption);
        return 1;
    }
    return 0;
}

}  // namespace archive
