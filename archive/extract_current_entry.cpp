#include "archive/extract_current_entry.h"

#include <array>

#include "archive/archive_messages.h"
#include "archive/entry_data_reader.h"

namespace {

constexpr unsigned kCopyBufferSize = 16384;
// The output file holds the copy steps and writes them out a quarter mebibyte at a time, as the
// C library's buffered fwrite would; a failure to write them out fails a later step or the close.
constexpr std::size_t kOutputBufferSize = 256 * 1024;

}  // namespace

int ExtractCurrentEntry(unzFile zip, const archive::OutputPath& path,
                        platform::ByteFileOutput& output,
                        const archive::DeviceFileStream* archiveFile) {
    using namespace archive;
    EntryDataReader entry(zip, kCopyBufferSize, archiveFile);
    if (entry.Open() != UNZ_OK) {
        ShowArchiveError(kErrorOpenZipFile, kWorkerCaption);
        return 1;
    }
    // The entry stays open on the failure paths below; closing the archive closes it.
    auto file = path.Fits() ? output.Create(path.Bytes(), kOutputBufferSize) : std::nullopt;
    if (!file) {
        ShowArchiveError(kErrorOpeningOutputFiles, kWorkerCaption);
        return 1;
    }
    std::array<char, kCopyBufferSize> buffer;
    for (;;) {
        const int read = entry.ReadStep(buffer.data());
        if (read <= 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(read);
        if (file->Write(buffer.data(), count) < count) {
            file->Close();
            ShowArchiveError(kErrorWritingOutputFiles, kWorkerCaption);
            return 1;
        }
    }
    // A close that fails has lost written data, which must not pass as a complete extraction.
    const bool closed = file->Close();
    entry.Close();
    if (!closed) {
        ShowArchiveError(kErrorWritingOutputFiles, kWorkerCaption);
        return 1;
    }
    return 0;
}
