#pragma once

// Entries whose central record leaves their sizes or their local header's offset to a ZIP64
// extended information extra field: entries or archives past 4 GiB, and the entries of
// streaming writers that write every entry so. This minizip reads no such field. It states all
// ones for those sizes, and its open of the data refuses them: its check of the local header
// compares those all ones with the sizes there, and an offset of all ones points past the file.
// The program reads such a record itself and finds the data behind the entry's local header,
// with the checks minizip makes of that header and the bounds of the file; every other entry
// stays minizip's.

#include <minizip/unzip.h>

#include <cstdint>
#include <string>

namespace archive {

class DeviceFileStream;

// Where a ZIP64 entry's data lies in the archive file, and its sizes from the field.
struct Zip64EntryData {
    std::uint64_t position = 0;  // the data's first byte
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
};

struct Zip64Lookup {
    enum class Kind {
        // The record states every value itself, or has no field that holds those it leaves:
        // minizip reads the entry.
        NotZip64,
        Found,
        Unsound,  // a ZIP64 entry whose data cannot be found or does not fit: `why`
    };
    Kind kind = Kind::NotZip64;
    Zip64EntryData data;
    std::string why;
};

// Where the data of the current entry of `zip` lies, `file` being the archive file that `zip`
// reads (ArchiveFileOf) and `info` minizip's record of the entry. The data must start behind a
// local header of the entry's method and name length (and, unless a data descriptor follows
// the data, its CRC-32, and its sizes where it does not leave them to ZIP64 too), and the data
// must end before the central directory.
Zip64Lookup FindZip64Data(unzFile zip, const DeviceFileStream& file, const unz_file_info64& info);

// unzGetCurrentFileInfo64 of the current entry without its name, extra field or comment, with
// the sizes that a ZIP64 field holds in place of all ones when `file` is given. Minizip's
// result.
int ReadCurrentEntryInfo(unzFile zip, const DeviceFileStream* file, unz_file_info64& info);

}  // namespace archive
