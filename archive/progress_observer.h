#pragma once

// What the archive operations tell about long work while they copy entry data: which entry,
// how many of its bytes are done, and whether to go on. The view installs one that shows a
// progress window; the archive layer knows nothing of windows. Without one nothing is reported
// and nothing can stop an operation.
//
// Every call comes from the thread that runs the operation (the user-interface thread): an
// operation that copies on other threads reports from the thread that waits for them.

#include <cstdint>

#include "archive/shown_name.h"

namespace archive {

class ProgressObserver {
  public:
    virtual ~ProgressObserver() = default;

    // An entry's data starts: `name` is the output file's name, in the code page its bytes are in,
    // `size` the entry's stated uncompressed size.
    virtual void EntryStarted(const ShownName& name, std::uint64_t size) = 0;
    // `done` bytes of the entry are written. False stops the operation after this step: the
    // partly written file is deleted, the files finished before stay, and no box is shown.
    virtual bool EntryProgress(std::uint64_t done) = 0;
    // The entry's data ended, however it ended.
    virtual void EntryEnded() = 0;
    // An open's walk of its entries, or the placeholders it makes: `done` of `total` entries.
    // False stops the open after this step, with no box: the placeholders made stay, as after a
    // failure. Base: go on.
    virtual bool FilesProgress(std::uint64_t done, std::uint64_t total) {
        (void)done;
        (void)total;
        return true;
    }

  protected:
    ProgressObserver() = default;
    ProgressObserver(const ProgressObserver&) = default;
    ProgressObserver& operator=(const ProgressObserver&) = default;
};

}  // namespace archive
