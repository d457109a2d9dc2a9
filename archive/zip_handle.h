#pragma once

// The reader layer over minizip's unzip half: opening an archive by its wide device path, the
// owner of an open archive handle, and the two reads of the current entry's central directory
// record that the operations make (its name, its record with the 1-based month).

#include <minizip/unzip.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/bounded_string.h"

namespace archive {

class DeviceFileStream;

struct ZipCloser {
    // unzClose also closes an entry that is still open for reading.
    void operator()(unzFile zip) const noexcept { unzClose(zip); }
    // The archive file minizip reads, set by the file functions when OpenZip opens it and
    // cleared when minizip closes it; kept apart so that its place survives moves of the handle.
    std::unique_ptr<DeviceFileStream*> file = std::make_unique<DeviceFileStream*>(nullptr);
};

using ZipHandle = std::unique_ptr<std::remove_pointer_t<unzFile>, ZipCloser>;

// The open archive file behind a handle from OpenZip, for reading entry data beside minizip;
// null for an empty handle.
const DeviceFileStream* ArchiveFileOf(const ZipHandle& zip);

// Opens the archive that `devicePath` names, read-only; an empty handle when the file cannot
// be opened or is not an archive minizip accepts.
ZipHandle OpenZip(const char16_t* devicePath);
// The same, and when the handle is empty and the trace is on, why (ZipOpenCause).
ZipHandle OpenZip(const char16_t* devicePath, std::string& cause);

// OpenZip followed by unzGoToFirstFile, although the open already stands on the first entry:
// an archive whose first central directory record cannot be read (an empty archive with bytes
// in front of its end record, for one) counts as one that cannot be opened. The handle is
// closed before an empty one is returned.
ZipHandle OpenZipAtFirstEntry(const char16_t* devicePath);
// The same, and when the handle is empty, why, for the failure's trace line: ZipOpenCause (when
// the trace is on), or the result of the move to the first entry.
ZipHandle OpenZipAtFirstEntry(const char16_t* devicePath, std::string& cause);

// The buffer an entry name is read into: the longest name a record can store (65,535 bytes) and
// its terminator, so the base name always comes from the whole name. A walk reuses one.
inline constexpr std::size_t kStoredNameBytes = 65536;
using EntryNameBuffer = std::array<char, kStoredNameBytes>;

// Reads the current entry's whole name, terminated, and returns the record's flag word (bit 11,
// 0x0800, says the name is UTF-8). A record that cannot be read gives an empty name and 0.
unsigned long ReadCurrentEntryName(unzFile zip, EntryNameBuffer& name);

// The flag bit that declares an entry's name and comment UTF-8.
inline constexpr unsigned long kUtf8NameFlag = 0x0800;

// unzOpenCurrentFile for stored and deflated entries only; UNZ_BADZIPFILE for any other
// method. This minizip lets method 12 (bzip2) through its own check even when built without
// bzip2, and would then hand out the compressed bytes or spin without progress.
int OpenCurrentEntry(unzFile zip);

// Fills `info` with the current entry's record, its date decoded with the month as stored
// (1 for January). On failure the record is left as it was.
void ReadCurrentEntryRecord(unzFile zip, unz_file_info* info);

}  // namespace archive
