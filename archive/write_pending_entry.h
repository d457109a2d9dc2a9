#pragma once

// What a worker thread does with one entry: writes its data into a pending file exactly as
// ExtractCurrentEntry writes it, but shows nothing and publishes nothing, since boxes and the
// order in which files appear belong to the calling thread.

#include <minizip/unzip.h>

#include "archive/extraction_pool.h"
#include "archive/isal_inflater.h"
#include "archive/zip_handle.h"
#include "platform/pending_file.h"

namespace archive {

// Writes the data of the entry at `entry` of `zip` (a handle of the worker's own) into `file`,
// inflating in the worker's `memory`, gives it the entry's modification time and closes its
// contents; the bytes written go to `progress` as they are, and its stop ends the copy. True when
// ExtractCurrentEntry would have written the same and succeeded; false for whatever the calling
// thread must answer itself: an entry that cannot be found or opened, an encrypted one (its
// password is asked there), a write that failed, damaged data.
bool WritePendingEntry(const ZipHandle& zip, const unz64_file_pos& entry,
                       platform::PendingFile& file, IsalMemory& memory, JobProgress& progress);

}  // namespace archive
