#pragma once

#include <minizip/unzip.h>

#include "archive/entry_access.h"
#include "archive/output_path.h"
#include "platform/byte_file_output.h"

namespace archive {

class DeviceFileStream;

// Copies the current entry's data into the file at `path` through `output` (WriteEntryFile: a
// pending file that takes the name only once it holds the whole, checked data), in steps of
// 16,384 bytes. 0 on success, 1 on failure after its message box: the entry's data cannot be
// opened, no file can be made at `path` (also when the path does not fit), fewer bytes were
// written than read, or the data is damaged (a read error, a size or CRC-32 other than stated).
// On every failure the name keeps what it held.
// `file`, when given, is the archive file `zip` reads (ArchiveFileOf), through which deflated
// data is read faster; the results are the same without it, except for a ZIP64 entry, which
// only the file reads (zip64_entry.h). An encrypted entry goes to
// ExtractEncryptedEntry with `access` (extract_encrypted_entry.h). The file gets the entry's
// modification time; the progress observer of `access` sees the copy and may stop it
// (kExtractionCancelled, the file deleted, no box).
int ExtractCurrentEntry(unzFile zip, const OutputPath& path, platform::ByteFileOutput& output,
                        const DeviceFileStream* file = nullptr, const EntryAccess& access = {});

}  // namespace archive
