#include "archive/write_pending_entry.h"

#include "archive/copy_entry_data.h"
#include "archive/dos_date.h"
#include "archive/encrypted_entry_reader.h"
#include "archive/entry_data_reader.h"
#include "archive/progress_observer.h"
#include "archive/zip64_entry.h"

namespace archive {
namespace {

// The copy's progress, handed to the calling thread through the job's shared counters; the
// person's observer hears of it there, never from a worker.
class JobProgressObserver final : public ProgressObserver {
  public:
    explicit JobProgressObserver(JobProgress& progress) : m_progress(progress) {}
    void EntryStarted(const ShownName&, std::uint64_t) override {}
    bool EntryProgress(std::uint64_t done) override {
        m_progress.written.store(done, std::memory_order_relaxed);
        return !m_progress.stop.load(std::memory_order_relaxed);
    }
    void EntryEnded() override {}

  private:
    JobProgress& m_progress;
};

}  // namespace

bool WritePendingEntry(const ZipHandle& zip, const unz64_file_pos& entry,
                       platform::PendingFile& file, IsalMemory& memory, JobProgress& progress) {
    unz64_file_pos position = entry;
    unz_file_info64 info{};
    if (!zip || unzGoToFilePos64(zip.get(), &position) != UNZ_OK ||
        ReadCurrentEntryInfo(zip.get(), ArchiveFileOf(zip), info) != UNZ_OK ||
        IsEncryptedEntry(info)) {
        return false;
    }
    EntryDataReader reader(zip.get(), kCopyBufferSize, ArchiveFileOf(zip));
    if (reader.Open() != UNZ_OK) {
        return false;
    }
    if (const auto modified = DosDateTimeToPosix(info.dosDate)) {
        file.Contents().KeepModificationTime(*modified);
    }
    JobProgressObserver observer(progress);
    int lastRead = 0;
    bool written = false;
    {
        // The scope names no file: only this job's counters hear of it.
        ProgressScope scope(&observer, OutputPath(std::string_view(), std::string_view()),
                            info.uncompressed_size);
        // Damaged data is the calling thread's to report: it reads the entry again itself.
        written = CopyEntrySteps(reader, file.Contents(), lastRead, memory, &scope) &&
                  !scope.Cancelled() && reader.Intact();
    }
    reader.Close();
    return file.Contents().Close() && written;
}

}  // namespace archive
