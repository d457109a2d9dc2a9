#pragma once

// Extraction of many entries by the pool, finished in the order they were added, with the
// results and boxes ExtractCurrentEntry gives for each, in that order. The calling thread adds
// entries and finishes them; the pool writes each into a pending file of the output folder
// meanwhile. Finishing an entry publishes its file under the entry's output path, so a file
// appears only whole and only once the entries before it are finished: after a failure nothing
// of a later entry is seen, and of two entries with one output path the later wins.
//
// Whatever a worker cannot answer as ExtractCurrentEntry would (an entry that cannot be opened,
// an encrypted one, a write that failed, damaged data) is done again by ExtractCurrentEntry itself
// on the calling thread at the entry's turn, its boxes shown there; the later entries' pending
// files are dropped first, so that the disk is as full as it would be without them.
//
// The progress observer of `access` hears of the entry being finished, from the calling thread,
// while its worker writes it (and of the rest once it is written, in pieces of 256 KiB); a stop
// drops that entry's file and every later one, so nothing of them is seen; a file already under
// that entry's name keeps what it held.

#include <minizip/unzip.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "archive/copy_entry_data.h"
#include "archive/entry_access.h"
#include "archive/extraction_pool.h"
#include "archive/output_path.h"
#include "archive/zip_handle.h"
#include "platform/byte_file_output.h"

namespace archive {

class OrderedExtraction {
  public:
    // Entries of the archive at `zipPath`, written through `output`; passwords through `access`.
    OrderedExtraction(const char16_t* zipPath, platform::ByteFileOutput& output,
                      const EntryAccess& access);
    // Entries not finished are dropped: nothing of them is seen.
    ~OrderedExtraction();
    OrderedExtraction(const OrderedExtraction&) = delete;
    OrderedExtraction& operator=(const OrderedExtraction&) = delete;

    // Adds the current entry of `zip` (any handle on the same archive), to be written at `path`;
    // `tag` comes back with its result.
    void Add(const ZipHandle& zip, const OutputPath& path, std::size_t tag = 0);
    // As many entries wait as the pool should hold: finish the oldest before adding more.
    bool Full() const { return m_entries.size() >= m_window; }
    bool Empty() const { return m_entries.empty(); }

    struct Finished {
        std::size_t tag;
        // ExtractCurrentEntry's: 0 success, 1 after its box, kExtractionCancelled after a stop
        int result;
    };
    // Finishes the oldest entry added, waiting for its worker, and shows its boxes.
    Finished FinishOldest();

  private:
    struct Entry {
        unz64_file_pos position;
        OutputPath path;
        std::size_t tag;
        std::uint64_t size;                   // the stated uncompressed size
        bool pooled;                          // a worker may write it
        std::optional<std::uint64_t> ticket;  // the pool's job for it, while it has one
        std::shared_ptr<JobProgress> progress;
    };
    void Submit(Entry& entry);
    void SubmitWaiting();
    // Stops and drops every job of the pool; the entries keep their places.
    void DropJobs();
    class HeadReport;
    int FinishPooled(Entry& entry);
    int ExtractHere(const Entry& entry);

    std::u16string m_zipPath;
    platform::ByteFileOutput& m_output;
    EntryAccess m_access;
    ExtractionPool m_pool;
    std::size_t m_window;
    std::deque<Entry> m_entries;
    std::uint64_t m_nextTicket = 0;
    bool m_resubmit = false;          // entries were taken from the pool and wait to go back
    std::optional<ZipHandle> m_here;  // the calling thread's handle for ExtractHere
};

}  // namespace archive
