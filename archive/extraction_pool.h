#pragma once

// The worker threads of one extraction: each takes the next job, makes its pending file in the
// output folder and writes its entry into it (WritePendingEntry) through an archive handle of
// its own, and leaves the job for the calling thread to take back. Threads are started as jobs
// arrive, up to the pool's size, and end with the pool. Small jobs are queued a few at a time;
// a large job wakes a worker at once, small ones one for every few queued, or when the calling
// thread waits, so that a worker goes on from job to job instead of sleeping between files, and
// the calling thread takes the lock once for a few jobs. Workers never
// show a box and never make a file visible; they close the files the calling thread published
// (Retire).
//
// Built with DUNMERE_EXTRACT_INLINE (the fuzz build), the pool starts no thread: each job is
// written on the calling thread as it is submitted, so that a run costs no thread and its
// findings point at the code that read the input.

#include <minizip/unzip.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "archive/zip_handle.h"
#include "platform/pending_file.h"

namespace archive {

// How many threads extract entries at once: one per processor this process may run on, at most
// 8; the setting DUNMERE_EXTRACT_WORKERS (1 to 8) fixes the number instead.
inline constexpr unsigned kMaxExtractionWorkers = 8;
unsigned ExtractionWorkerCount();

// How far a job's worker has come, and the calling thread's request to stop it, shared by both.
struct JobProgress {
    std::atomic<std::uint64_t> written{0};  // bytes of the entry written so far
    std::atomic<bool> stop{false};          // the worker ends the job at its next step
};

class ExtractionPool {
  public:
    // Jobs read the archive at `zipPath`, with at most `workers` threads.
    ExtractionPool(const char16_t* zipPath, unsigned workers);
    // Drops every job and waits for the threads to end.
    ~ExtractionPool();
    ExtractionPool(const ExtractionPool&) = delete;
    ExtractionPool& operator=(const ExtractionPool&) = delete;

    // Queues the entry at `entry` (of `size` bytes) to be written into a pending file that its
    // worker makes in `folder` (with an output buffer of `bufferSize` bytes), under a ticket not
    // used before; the worker keeps `progress` up to date. `folder` must outlive the job.
    void Submit(std::uint64_t ticket, const unz64_file_pos& entry, std::uint64_t size,
                const platform::DirectoryHandle& folder, std::size_t bufferSize,
                std::shared_ptr<JobProgress> progress);

    struct Done {
        bool written = false;  // WritePendingEntry's answer; false when no file could be made
        std::optional<platform::PendingFile> file;
    };
    // Waits for the job of `ticket` (submitted and neither taken nor dropped) and hands it back.
    Done Take(std::uint64_t ticket);
    // Waits at most `timeout` for the job of `ticket` to end: true when it has.
    bool WaitFor(std::uint64_t ticket, std::chrono::milliseconds timeout);

    // Drops every job not taken back, with its file: queued ones at once, running ones as they
    // end, which this waits for.
    void DropAll();

    // Closes `file`, taken back and published, on the next worker that takes a job, else when
    // the pool ends: closing a file's last descriptor costs the file system work of its own,
    // which the calling thread, publishing one file after another, need not wait for.
    void Retire(platform::PendingFile file);

  private:
    struct Job {
        std::uint64_t ticket;
        unz64_file_pos entry;
        const platform::DirectoryHandle* folder;
        std::size_t bufferSize;
        std::shared_ptr<JobProgress> progress;
    };
    void Work();
    // The whole of a job on the calling thread, for DUNMERE_EXTRACT_INLINE.
    void RunInline(Job job);
    // Wakes the workers for the queued jobs; the calling thread is about to wait for one.
    void WakeForQueue(std::unique_lock<std::mutex>& lock);
    // Queues the jobs submitted since the last time, waking a worker for them when `wake` or
    // when those awake are too few for them.
    void Flush(bool wake);

    std::u16string m_zipPath;
    unsigned m_maxWorkers;
    std::mutex m_mutex;
    std::condition_variable m_workQueued;  // workers wait for jobs
    std::condition_variable m_jobEnded;    // the calling thread waits for them to end
    std::deque<Job> m_queue;
    std::map<std::uint64_t, Done> m_done;
    // The calling thread's own: jobs submitted and not yet queued, and jobs ended and moved
    // out of m_done, to be taken without the lock.
    std::vector<Job> m_batch;
    std::map<std::uint64_t, Done> m_ready;
    std::vector<platform::PendingFile> m_retired;  // published files for a worker to close
    std::uint64_t m_generation = 0;  // DropAll starts a new one; older results are dropped
    unsigned m_idle = 0;
    // Small jobs queued since a worker was last woken for them.
    std::size_t m_unwoken = 0;
    unsigned m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
    ZipHandle m_inlineZip;  // RunInline's handle, opened by its first job
    bool m_inlineOpened = false;
};

}  // namespace archive
