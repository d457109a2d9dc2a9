#pragma once

#include <minizip/unzip.h>

#include "archive/entry_access.h"
#include "archive/output_path.h"
#include "platform/byte_file_output.h"

namespace archive {

class DeviceFileStream;

// Copies the current entry's data into the file at `path`, created or truncated through
// `output`, in steps of 16,384 bytes. 0 on success, 1 on failure after its message box:
// the entry's data cannot be opened (no file is created), the file cannot be created (also
// when the path does not fit), or fewer bytes were written than read (the partial file stays).
// A read error or damaged data ends the copy like the end of the data and counts as success.
// `file`, when given, is the archive file `zip` reads (ArchiveFileOf), through which deflated
// data is read faster; the results are the same without it. An encrypted entry goes to
// ExtractEncryptedEntry with `access` (extract_encrypted_entry.h). The file gets the entry's
// modification time; the progress observer of `access` sees the copy and may stop it
// (kExtractionCancelled, the file deleted, no box).
int ExtractCurrentEntry(unzFile zip, const OutputPath& path, platform::ByteFileOutput& output,
                        const DeviceFileStream* file = nullptr, const EntryAccess& access = {});

}  // namespace archive
