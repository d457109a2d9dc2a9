#include "archive/extraction_pool.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <utility>

#include "archive/write_pending_entry.h"
#include "archive/zip_handle.h"
#include "platform/settings.h"

namespace archive {
namespace {

// A job of at least this many bytes is worth a worker's wake-up at once; smaller ones wake one
// when this many wait.
constexpr std::uint64_t kWakeBytes = 256 * 1024;
constexpr std::size_t kWakeJobs = 16;
// Published files left open for the workers to close, at most; past it the calling thread
// closes them itself, so that descriptors stay few whatever the workers are busy with.
constexpr std::size_t kMaxRetired = 256;

}  // namespace

unsigned ExtractionWorkerCount() {
    if (const auto setting = platform::Setting("DUNMERE_EXTRACT_WORKERS")) {
        unsigned value = 0;
        const auto* end = setting->data() + setting->size();
        const auto [stop, error] = std::from_chars(setting->data(), end, value);
        // The whole text must be a number in range: "4" is taken, while "4x", "0" and "9" fall
        // through to the processor count.
        if (error == std::errc() && stop == end && value >= 1 && value <= kMaxExtractionWorkers) {
            return value;
        }
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors =
        sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    return std::clamp(static_cast<unsigned>(processors), 1u, kMaxExtractionWorkers);
}

ExtractionPool::ExtractionPool(const char16_t* zipPath, unsigned workers)
    : m_zipPath(zipPath != nullptr ? zipPath : u""), m_maxWorkers(workers > 0 ? workers : 1) {}

ExtractionPool::~ExtractionPool() {
    // The queue has to be emptied first, since a stopping worker returns only once it finds no job
    // left.
    DropAll();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workQueued.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void ExtractionPool::Submit(std::uint64_t ticket, const unz64_file_pos& entry, std::uint64_t size,
                            const platform::DirectoryHandle& folder, std::size_t bufferSize,
                            std::shared_ptr<JobProgress> progress) {
#ifdef DUNMERE_EXTRACT_INLINE
    RunInline(Job{ticket, entry, &folder, bufferSize, std::move(progress)});
    return;
#endif
    // Small jobs reach the queue a few at a time, each batch for one lock and at most one
    // wake-up: with files of a few kilobytes, the lock and the wake-ups would cost more than
    // the files.
    m_batch.push_back(Job{ticket, entry, &folder, bufferSize, std::move(progress)});
    const bool large = size >= kWakeBytes;
    if (large || m_batch.size() >= kWakeJobs) {
        Flush(large);
    }
}

void ExtractionPool::Flush(bool wake) {
    if (m_batch.empty()) {
        return;
    }
    std::unique_lock lock(m_mutex);
    const std::size_t count = m_batch.size();
    for (Job& job : m_batch) {
        m_queue.push_back(std::move(job));
    }
    m_batch.clear();
    if (m_idle == 0) {
        for (std::size_t i = 0; i < count && m_threads.size() < m_maxWorkers; ++i) {
            m_threads.emplace_back([this] { Work(); });
        }
    }
    // One worker more for every batch: a worker awake goes from job to job, and entries of a
    // hundred kilobytes need every worker, entries of one kilobyte a few.
    if (!wake && count < kWakeJobs) {
        m_unwoken += count;
        return;
    }
    m_unwoken = 0;
    lock.unlock();
    m_workQueued.notify_one();
}

void ExtractionPool::WakeForQueue(std::unique_lock<std::mutex>& lock) {
    if (m_unwoken == 0) {
        return;
    }
    m_unwoken = 0;
    lock.unlock();
    m_workQueued.notify_all();
    lock.lock();
}

ExtractionPool::Done ExtractionPool::Take(std::uint64_t ticket) {
    if (auto node = m_ready.extract(ticket)) {
        return std::move(node.mapped());
    }
    Flush(true);
    std::unique_lock lock(m_mutex);
    if (!m_done.contains(ticket)) {
        WakeForQueue(lock);
    }
    m_jobEnded.wait(lock, [&] { return m_done.contains(ticket); });
    // Every job ended by now comes along, to be taken later without the lock.
    m_ready.merge(m_done);
    lock.unlock();
    auto node = m_ready.extract(ticket);
    return std::move(node.mapped());
}

bool ExtractionPool::WaitFor(std::uint64_t ticket, std::chrono::milliseconds timeout) {
    if (m_ready.contains(ticket)) {
        return true;
    }
    Flush(true);
    std::unique_lock lock(m_mutex);
    if (!m_done.contains(ticket)) {
        WakeForQueue(lock);
    }
    return m_jobEnded.wait_for(lock, timeout, [&] { return m_done.contains(ticket); });
}

void ExtractionPool::DropAll() {
    std::vector<Job> batched;
    batched.swap(m_batch);
    std::map<std::uint64_t, Done> ready;
    ready.swap(m_ready);
    std::deque<Job> queued;
    std::map<std::uint64_t, Done> done;
    {
        std::unique_lock lock(m_mutex);
        ++m_generation;
        m_unwoken = 0;
        queued.swap(m_queue);
        done.swap(m_done);
        m_jobEnded.wait(lock, [&] { return m_running == 0; });
    }
    // The files are closed (and a hidden one removed) here, outside the lock.
}

void ExtractionPool::Retire(platform::PendingFile file) {
#ifdef DUNMERE_EXTRACT_INLINE
    return;  // closed here
#endif
    std::lock_guard lock(m_mutex);
    if (m_threads.empty() || m_stopping || m_retired.size() >= kMaxRetired) {
        return;  // closed here, once the lock is given back
    }
    m_retired.push_back(std::move(file));
}

void ExtractionPool::RunInline(Job job) {
    if (!m_inlineOpened) {
        m_inlineZip = OpenZip(m_zipPath.c_str());
        m_inlineOpened = true;
    }
    int error = 0;
    std::optional<platform::PendingFile> file =
        platform::ByteFileOutput::CreatePendingIn(*job.folder, job.bufferSize, error);
    const bool written = file && WritePendingEntry(m_inlineZip, job.entry, *file,
                                                   IsalMemory::OfThisThread(), *job.progress);
    std::lock_guard lock(m_mutex);
    m_done.emplace(job.ticket, Done{written, std::move(file)});
}

void ExtractionPool::Work() {
    // The worker's own handle: minizip's handles are not shared between threads.
    ZipHandle zip;
    bool opened = false;
    IsalMemory& memory = IsalMemory::OfThisThread();
    std::vector<platform::PendingFile> retired;
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_workQueued.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_queue.empty()) {
            return;  // stopping
        }
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        const std::uint64_t generation = m_generation;
        ++m_running;
        // The worker's emptied list goes back in their place, its room kept.
        retired.swap(m_retired);
        lock.unlock();
        retired.clear();

        if (!opened) {
            zip = OpenZip(m_zipPath.c_str());
            opened = true;
        }
        // The file is made here, beside the other workers' files, not by the calling thread.
        int error = 0;
        std::optional<platform::PendingFile> file =
            platform::ByteFileOutput::CreatePendingIn(*job.folder, job.bufferSize, error);
        const bool written =
            file && WritePendingEntry(zip, job.entry, *file, memory, *job.progress);

        lock.lock();
        if (generation == m_generation) {
            m_done.emplace(job.ticket, Done{written, std::move(file)});
        } else {
            // Dropped while it ran: its file is closed before DropAll may return.
            lock.unlock();
            file.reset();
            lock.lock();
        }
        --m_running;
        // Told once the lock is given back, so that the calling thread, woken, does not wait
        // for it again.
        lock.unlock();
        m_jobEnded.notify_one();
        lock.lock();
    }
}

}  // namespace archive
