#pragma once

// The reader's file functions: minizip opens the archive through these, so the archive is
// named by its wide device path and no name is squeezed through a byte code page. The path
// maps onto a host path, which is opened read-only; reads go through a buffer of our own, since
// minizip reads the central directory in pieces of a few dozen bytes.

#include <minizip/ioapi.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace archive {

class DeviceFileStream;

// File functions whose open takes a `const char16_t*` device path (NUL-terminated). An empty
// path, a path that does not map onto a regular file, or any mode other than reading an
// existing file gives no stream. When `opened` is given, the stream that the open makes is
// stored there; it lives until minizip closes the file.
zlib_filefunc64_def DeviceFileFunctions(DeviceFileStream** opened = nullptr);

// Reads `count` bytes at `position` of the stream's file, beside minizip's own reads and without
// moving its position. The count read: short at the end of the file or on an error.
std::size_t ReadArchiveAt(const DeviceFileStream& stream, std::uint64_t position, void* out,
                          std::size_t count);

// ReadArchiveAt, served from the stream's buffer when it holds all `count` bytes, as it does
// for a record that minizip has just read. Only on the thread that uses the archive's handle,
// since minizip's next read may refill the buffer.
std::size_t CopyArchiveAt(const DeviceFileStream& stream, std::uint64_t position, void* out,
                          std::size_t count);

// Where the archive that minizip found lies in its file: the bytes in front of it, which its
// offsets do not count (a self-extractor's program, a prepended script), and the file position
// of its central directory. OpenZip notes it; all zero until then.
struct ArchivePlacement {
    std::uint64_t bytesBefore = 0;
    std::uint64_t centralStart = 0;
};
void NotePlacement(DeviceFileStream& stream, const ArchivePlacement& placement);
ArchivePlacement PlacementOf(const DeviceFileStream& stream);

// The position that minizip last sought from the start of the file. Every read of a central
// directory record seeks there first, so after a move to an entry it is where that entry's
// record begins.
std::uint64_t LastPositionSet(const DeviceFileStream& stream);

#ifdef DUNMERE_FUZZ_MEMORY_ARCHIVE
// The fuzz build opens the archive of each run from memory: the device path `devicePath` then
// reads `bytes` (which the caller keeps while it is used) with no descriptor, no buffer and no
// mapping onto a host path. An empty path forgets it.
void UseMemoryArchive(std::u16string_view devicePath, std::span<const unsigned char> bytes);
#endif

}  // namespace archive
