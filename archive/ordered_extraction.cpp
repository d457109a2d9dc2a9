#include "archive/ordered_extraction.h"

#include <algorithm>
#include <utility>

#include "archive/archive_messages.h"
#include "archive/copy_entry_data.h"
#include "archive/encrypted_entry_reader.h"
#include "archive/extract_current_entry.h"
#include "archive/zip64_entry.h"
#include "archive/zip_failure_cause.h"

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

void OrderedExtraction::Add(const ZipHandle& zip, const OutputPath& path, std::size_t tag) {
    SubmitWaiting();
    Entry entry{{}, path, tag, 0, false, std::nullopt, nullptr};
    unz_file_info64 info{};
    if (unzGetFilePos64(zip.get(), &entry.position) == UNZ_OK &&
        ReadCurrentEntryInfo(zip.get(), ArchiveFileOf(zip), info) == UNZ_OK) {
        entry.size = info.uncompressed_size;
        entry.pooled = path.Fits() && !IsEncryptedEntry(info);
    }
    m_entries.push_back(std::move(entry));
    if (m_entries.back().pooled) {
        Submit(m_entries.back());
    }
}

void OrderedExtraction::Submit(Entry& entry) {
    // The worker makes the pending file in this folder; a folder that cannot be found is met by
    // ExtractHere, and the entry is not offered again.
    const platform::DirectoryHandle* folder =
        m_output.PendingFolder(entry.path.Bytes(), entry.path.Leaf());
    if (folder == nullptr) {
        entry.pooled = false;
        return;
    }
    entry.ticket = m_nextTicket++;
    entry.progress = std::make_shared<JobProgress>();
    m_pool.Submit(*entry.ticket, entry.position, entry.size, *folder, kOutputBufferSize,
                  entry.progress);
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

// What the observer hears of the entry being finished: nothing until its first bytes (or its
// end, once written), then the bytes in pieces of at most kReportedPiece, then its end.
class OrderedExtraction::HeadReport {
  public:
    HeadReport(ProgressObserver* observer, const Entry& entry)
        : m_observer(observer), m_entry(entry) {}

    bool Watching() const { return m_observer != nullptr; }
    // Tells of the bytes up to `written`, beginning the report if it has not begun: false once
    // the observer asked to stop.
    bool To(std::uint64_t written) {
        if (m_observer == nullptr) {
            return true;
        }
        if (!m_scope) {
            m_scope.emplace(m_observer, m_entry.path, m_entry.size);
        }
        while (m_reported < written) {
            const std::uint64_t piece = std::min(written - m_reported, kReportedPiece);
            m_reported += piece;
            if (!m_scope->Add(static_cast<std::size_t>(piece))) {
                return false;
            }
        }
        return true;
    }
    // Tells of what was written since the last report, if anything was.
    bool Since(std::uint64_t written) { return written <= m_reported || To(written); }
    void End() { m_scope.reset(); }

  private:
    ProgressObserver* m_observer;
    const Entry& m_entry;
    std::optional<ProgressScope> m_scope;
    std::uint64_t m_reported = 0;
};

int OrderedExtraction::FinishPooled(Entry& entry) {
    HeadReport report(m_access.progress, entry);
    const auto written = [&] { return entry.progress->written.load(std::memory_order_relaxed); };
    bool stopped = false;
    if (report.Watching()) {
        while (!m_pool.WaitFor(*entry.ticket, kProgressInterval)) {
            if (!report.Since(written())) {
                stopped = true;
                entry.progress->stop = true;
                break;
            }
        }
    }
    ExtractionPool::Done done = m_pool.Take(*entry.ticket);
    if (!stopped && done.written && !report.To(written())) {
        stopped = true;
    }
    if (stopped) {
        // Nothing of this entry or a later one is seen, and no box is shown; a file already
        // under the entry's name keeps what it held.
        done.file.reset();
        DropJobs();
        return kExtractionCancelled;
    }
    if (done.written) {
        using Result = platform::ByteFileOutput::PublishResult;
        const Result published =
            m_output.Publish(std::move(*done.file), entry.path.Bytes(), entry.path.Leaf());
        report.End();  // the entry's report ends before any box
        if (published == Result::Published) {
            m_pool.Retire(std::move(*done.file));
            return 0;
        }
        return ShowPublishFailure(published, entry.path, m_output, m_access);
    }
    report.End();
    return ExtractHere(entry);
}

int OrderedExtraction::ExtractHere(const Entry& entry) {
    // The later entries' files go first; they are written again after this one.
    DropJobs();
    m_resubmit = true;

    std::string cause;
    if (!m_here) {
        m_here = OpenZipAtFirstEntry(m_zipPath.c_str(), cause);
    }
    unz64_file_pos position = entry.position;
    if (!*m_here) {
        ShowArchiveError(kErrorOpenZipFile, kWorkerCaption, m_access.subject,
                         cause.empty() ? "the archive no longer opens" : cause);
        return 1;
    }
    if (const int moved = unzGoToFilePos64(m_here->get(), &position); moved != UNZ_OK) {
        // The archive changed under the operation: the entry can no longer be opened.
        ShowArchiveError(kErrorOpenZipFile, kWorkerCaption, m_access.subject,
                         MinizipCause("unzGoToFilePos64", moved));
        return 1;
    }
    return ExtractCurrentEntry(m_here->get(), entry.path, m_output, ArchiveFileOf(*m_here),
                               m_access);
}

}  // namespace archive
