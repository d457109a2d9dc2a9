#include "archive/copy_entry_data.h"

#include <algorithm>
#include <memory>

#include "archive/entry_data_reader.h"
#include "archive/isal_inflater.h"

namespace archive {
namespace {

// ISA-L's pieces: large, so that each write moves a good deal, and never more than the entry.
constexpr std::uint64_t kInflatedPieceSize = 256 * 1024;

// The entry through ISA-L: true when its data passed the check and is written out in full.
bool CopyThroughIsal(const DeviceFileStream& archiveFile, const RawDeflateData& data,
                     platform::OutputFile& file) {
    const auto size = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(data.uncompressedSize + 1, 1, kInflatedPieceSize));
    IsalInflater inflater(archiveFile, data, size);
    const auto buffer = std::make_unique<char[]>(size);
    bool writeFailed = false;
    return CopySteps(inflater, std::span(buffer.get(), size), file, writeFailed) == 0 &&
           !writeFailed && file.Flush();
}

}  // namespace

bool CopyEntrySteps(EntryDataReader& entry, platform::OutputFile& file, int& lastRead) {
    if (entry.RawData() && entry.ArchiveFile() != nullptr) {
        if (CopyThroughIsal(*entry.ArchiveFile(), *entry.RawData(), file)) {
            lastRead = 0;
            return true;
        }
        if (!file.Rewind()) {
            return false;
        }
    }
    std::array<char, kCopyBufferSize> buffer;
    bool writeFailed = false;
    lastRead = CopySteps(entry, std::span(buffer), file, writeFailed);
    return !writeFailed;
}

}  // namespace archive
