#include "archive/ordered_extraction.h"

#include <algorithm>
#include <utility>

#include "archive/archive_messages.h"
#include "archive/copy_entry_data.h"
#include "archive/encrypted_entry_reader.h"
#include "archive/extract_current_entry.h"
#include "archive/extraction_workers.h"

namespace archive {
namespace {

// Entries that may wait, written or being written, per worker: enough that a large entry at
// the head does not leave the other workers idle for long, few enough that the pending files'
// descriptors and disk space stay small.
constexpr std::size_t kEntriesPerWorker = 16;
// How often the observer hears of an entry that its worker is still writing, and the pieces in
// which it hears of the bytes written meanwhile.
constexpr std::chrono::milliseconds kProgressInterval(20);
constexpr std::uint64_t kReportedPiece = 256 * 1024;

}  // namespace

OrderedExtraction::OrderedExtraction(const char16_t* zipPath, platform::ByteFileOutput& output,
                                     const EntryAccess& access)
    : m_zipPath(zipPath != nullptr ? zipPath : u""),
      m_output(output),
      m_access(access),
      m_pool(m_zipPath.c_str(), ExtractionWorkerCount()),
      m_window(kEntriesPerWorker * ExtractionWorkerCount()) {}

OrderedExtraction::~OrderedExtraction() {
    DropJobs();
}

void OrderedExtraction::Add(unzFile zip, const OutputPath& path, std::size_t tag) {
    SubmitWaiting();
    Entry entry{{}, path, tag, 0, false, std::nullopt, nullptr};
    unz_file_info64 info{};
    if (unzGetFilePos64(zip, &entry.position) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
        entry.size = info.uncompressed_size;
        entry.pooled = path.Fits() && !IsEncryptedEntry(info);
    }
    m_entries.push_back(std::move(entry));
    if (m_entries.back().pooled) {
        Submit(m_entries.back());
    }
}

void OrderedExtraction::Submit(Entry& entry) {
    auto file = m_output.CreatePending(entry.path.Bytes(), kOutputBufferSize);
    if (!file) {
        return;  // ExtractHere meets whatever stands in the way
    }
    entry.ticket = m_nextTicket++;
    entry.progress = std::make_shared<JobProgress>();
    m_pool.Submit(*entry.ticket, entry.position, std::move(*file), entry.progress);
}

void OrderedExtraction::SubmitWaiting() {
    if (!m_resubmit) {
        return;
    }
    m_resubmit = false;
    for (Entry& entry : m_entries) {
        if (entry.pooled && !entry.ticket) {
            Submit(entry);
        }
    }
}

OrderedExtraction::Finished OrderedExtraction::FinishOldest() {
    SubmitWaiting();
    Entry entry = std::move(m_entries.front());
    m_entries.pop_front();
    return {entry.tag, entry.ticket ? FinishPooled(entry) : ExtractHere(entry)};
}

void OrderedExtraction::DropJobs() {
    for (Entry& entry : m_entries) {
        if (entry.progress) {
            entry.progress->stop = true;
        }
        entry.ticket.reset();
        entry.progress.reset();
    }
    m_pool.DropAll();
}

bool OrderedExtraction::AwaitReported(Entry& entry, std::optional<ProgressScope>& scope) {
    ProgressObserver* observer = m_access.progress;
    if (observer == nullptr) {
        return true;
    }
    std::uint64_t reported = 0;
    // Tells the observer of the bytes up to `written`, beginning the entry's report at the first.
    const auto report = [&](std::uint64_t written) {
        if (!scope) {
            scope.emplace(observer, entry.path, entry.size);
        }
        while (reported < written) {
            const std::uint64_t piece = std::min(written - reported, kReportedPiece);
            reported += piece;
            if (!scope->Add(static_cast<std::size_t>(piece))) {
                return false;
            }
        }
        return true;
    };
    bool ended = false;
    do {
        ended = m_pool.WaitFor(*entry.ticket, kProgressInterval);
        const std::uint64_t written = entry.progress->written.load(std::memory_order_relaxed);
        if ((ended || written > reported) && !report(written)) {
            return false;
        }
    } while (!ended);
    return true;
}

int OrderedExtraction::FinishPooled(Entry& entry) {
    std::optional<ProgressScope> scope;
    if (!AwaitReported(entry, scope)) {
        // A stop: nothing of this entry or a later one is seen, and no box is shown. A file
        // already under the entry's name goes too, as a stop leaves the file it truncated.
        entry.progress->stop = true;
        m_pool.Take(*entry.ticket);  // its pending file goes with it
        DropJobs();
        m_output.Remove(entry.path.Bytes());
        return kExtractionCancelled;
    }
    ExtractionPool::Done done = m_pool.Take(*entry.ticket);
    if (done.written) {
        using Result = platform::ByteFileOutput::PublishResult;
        const Result published = m_output.Publish(std::move(*done.file), entry.path.Bytes());
        scope.reset();  // the entry's report ends before any box
        switch (published) {
            case Result::Published:
                return 0;
            case Result::NotCreated:
                ShowArchiveError(kErrorOpeningOutputFiles, kWorkerCaption);
                return 1;
            case Result::Failed:
                break;
        }
    }
    scope.reset();
    return ExtractHere(entry);
}

int OrderedExtraction::ExtractHere(const Entry& entry) {
    // The later entries' files go first; they are written again after this one.
    DropJobs();
    m_resubmit = true;

    if (!m_here) {
        m_here = OpenZipAtFirstEntry(m_zipPath.c_str());
    }
    unz64_file_pos position = entry.position;
    if (!*m_here || unzGoToFilePos64(m_here->get(), &position) != UNZ_OK) {
        // The archive changed under the operation: the entry can no longer be opened.
        ShowArchiveError(kErrorOpenZipFile, kWorkerCaption);
        return 1;
    }
    return ExtractCurrentEntry(m_here->get(), entry.path, m_output, ArchiveFileOf(*m_here),
                               m_access);
}

}  // namespace archive
