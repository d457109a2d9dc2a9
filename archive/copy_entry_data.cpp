/*
 * Writes one entry to disk: WriteEntryFile creates a pending file, CopyEntrySteps fills it, and
 * the file is published under its name only after it has closed without error and the entry has
 * proved intact. Raw deflate data goes through ISA-L first; if that fails, the file is rewound and
 * the entry's own reader supplies the data from the start. A failure shows one box with its cause
 * and returns 1, while a cancelled copy returns kExtractionCancelled without a box.
 */
#include "archive/copy_entry_data.h"

#include <algorithm>
#include <memory>

#include "archive/entry_data_reader.h"
#include "archive/isal_inflater.h"
#include "archive/zip_failure_cause.h"
#include "platform/device_failure_trace.h"
#include "platform/failure_trace.h"
#include "platform/host_folder.h"
#include "platform/pending_file.h"
#include "platform/settings.h"

namespace archive {
namespace {

// The entry through ISA-L: true when its data passed the check and is written out in full.
bool CopyThroughIsal(const DeviceFileStream& archiveFile, const RawDeflateData& data,
                     platform::OutputFile& file, IsalMemory& memory, ProgressScope* progress) {
    // Pieces never larger than the entry, so that its end is known at its last piece.
    const auto size = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(data.uncompressedSize + 1, 1, kIsalPieceSize));
    // The piece is one byte more than the stated size, up to kIsalPieceSize: an entry of 100 bytes
    // gets 101. The lower bound of 1 covers a stated size so large that adding 1 wraps to 0.
    IsalInflater inflater(archiveFile, data, size, memory);
    bool writeFailed = false;
    // Both tests count: the result speaks for the last read, and a failed write shows only in
    // writeFailed.
    return CopySteps(inflater, std::span(memory.Pieces(), size), file, writeFailed, progress,
                     /*unbuffered=*/true) == 0 &&
           !writeFailed;
}

}  // namespace

std::string CreateFailureCause(const OutputPath& path, const platform::ByteFileOutput& output) {
    if (!platform::FailureTraceOn()) {
        return {};
    }
    if (!path.HasDirectory()) {
        return "no output folder: none was set, or its name has no form in code page " +
               std::to_string(platform::AnsiCodePage());
    }
    if (!path.Fits()) {
        return "the output folder and the name do not fit in " +
               std::to_string(platform::kMaxPath) + " bytes";
    }
    // Reached only for a path that has a directory and fits. WriteEntryFile never calls
    // CreatePending for one that does not fit, so LastFailure could not explain that case.
    return output.LastFailure();
}

std::string WriteFailureCause(std::string_view what, const OutputPath& path, int error) {
    if (!platform::FailureTraceOn()) {
        return {};
    }
    std::string subject(what);
    subject += ' ';
    if (path.Folder() != nullptr) {
        subject += path.Folder()->HostPath() + "/" + platform::TracedName(path.Bytes());
    } else {
        subject += platform::TracedOutputPath(path.Bytes());
    }
    // An error of 0 means there is no errno to explain, so the text says only that nothing was
    // written.
    return error != 0 ? platform::ErrnoCause(subject, error) : subject + ": nothing was written";
}

bool CopyEntrySteps(EntryDataReader& entry, platform::OutputFile& file, int& lastRead,
                    IsalMemory& memory, ProgressScope* progress) {
    if (entry.RawData() && entry.ArchiveFile() != nullptr) {
        if (CopyThroughIsal(*entry.ArchiveFile(), *entry.RawData(), file, memory, progress)) {
            lastRead = 0;
            // WriteEntryFile later asks the entry whether it is intact, so a copy that went past
            // its reader has to be reported to it.
            entry.PassedElsewhere();
            return true;
        }
        // A stop is no refusal: the caller deletes the file.
        if (progress != nullptr && progress->Cancelled()) {
            // True here does not mean a complete file: the caller must look at Cancelled() before
            // it uses the result.
            return true;
        }
        // ISA-L may have written part of the entry before it failed, and the second copy must not
        // land behind those bytes.
        if (!file.Rewind()) {
            return false;
        }
        if (progress != nullptr) {
            progress->Restart();
        }
    }
    std::array<char, kCopyBufferSize> buffer;
    bool writeFailed = false;
    lastRead = CopySteps(entry, std::span(buffer), file, writeFailed, progress);
    // True says only that the writes succeeded; a failed read is left in lastRead.
    return !writeFailed;
}

bool CopyEntrySteps(EntryDataReader& entry, platform::OutputFile& file, int& lastRead,
                    ProgressScope* progress) {
    // Without raw data ISA-L is never tried, so this thread's memory for it is not requested.
    if (!entry.RawData()) {
        return CopyEntrySteps<EntryDataReader>(entry, file, lastRead, progress);
    }
    return CopyEntrySteps(entry, file, lastRead, IsalMemory::OfThisThread(), progress);
}

int ShowPublishFailure(platform::ByteFileOutput::PublishResult result, const OutputPath& path,
                       const platform::ByteFileOutput& output, const EntryAccess& access) {
    if (result == platform::ByteFileOutput::PublishResult::NotCreated) {
        ShowArchiveError(kErrorOpeningOutputFiles, kWorkerCaption, access.subject,
                         CreateFailureCause(path, output));
    } else {
        ShowArchiveError(kErrorWritingOutputFiles, kWorkerCaption, access.subject,
                         output.LastFailure());
    }
    return 1;
}

int WriteEntryFile(EntryDataReader& entry, const OutputPath& path, platform::ByteFileOutput& output,
                   const unz_file_info64& info, const EntryAccess& access) {
    // A name that does not fit skips the creation and ends in the same box as a creation that
    // failed.
    auto pending = path.Fits() ? output.CreatePending(path.Bytes(), kOutputBufferSize, path.Leaf())
                               : std::nullopt;
    if (!pending) {
        ShowArchiveError(kErrorOpeningOutputFiles, kWorkerCaption, access.subject,
                         CreateFailureCause(path, output));
        return 1;
    }
    platform::OutputFile& file = pending->Contents();
    if (const auto modified = DosDateTimeToPosix(info.dosDate)) {
        file.KeepModificationTime(*modified);
    }
    int lastRead = 0;
    bool copied = false;
    {
        // The entry's report ends before any box.
        ProgressScope progress(access.progress, path, info.uncompressed_size);
        copied = CopyEntrySteps(entry, file, lastRead, &progress);
        // Tested before `copied`, since a stopped copy may report either result and must not show
        // an error box.
        if (progress.Cancelled()) {
            return kExtractionCancelled;  // dropping the pending file leaves nothing of it
        }
    }
    if (!copied) {
        file.Close();
        ShowArchiveError(kErrorWritingOutputFiles, kWorkerCaption, access.subject,
                         WriteFailureCause("cannot write", path, file.Error()));
        return 1;
    }
    // A close that fails has lost written data, which must not pass as a complete extraction.
    if (!file.Close()) {
        ShowArchiveError(kErrorWritingOutputFiles, kWorkerCaption, access.subject,
                         WriteFailureCause("cannot finish writing", path, file.Error()));
        return 1;
    }
    // Checked before publishing, so damaged data never appears under the final name.
    if (!entry.Intact()) {
        ShowArchiveError(kErrorReadingZipFile, kWorkerCaption, access.subject,
                         CurrentEntryCause(entry.Handle(), entry.WhyNotIntact()));
        return 1;
    }
    const auto published = output.Publish(std::move(*pending), path.Bytes(), path.Leaf());
    if (published != platform::ByteFileOutput::PublishResult::Published) {
        return ShowPublishFailure(published, path, output, access);
    }
    return 0;
}

ProgressScope::ProgressScope(ProgressObserver* observer, const OutputPath& path, std::uint64_t size)
    : m_observer(observer) {
    if (m_observer != nullptr) {
        // The name the file gets, as its row shows it.
        m_observer->EntryStarted(path.FileName(), size);
    }
}

ProgressScope::~ProgressScope() {
    if (m_observer != nullptr) {
        m_observer->EntryEnded();
    }
}

bool ProgressScope::Add(std::size_t count) {
    m_done += count;
    // Once the observer has asked to stop it is not asked again, and every later call returns
    // false.
    if (m_observer != nullptr && !m_cancelled && !m_observer->EntryProgress(m_done)) {
        m_cancelled = true;
    }
    return !m_cancelled;
}

}  // namespace archive
