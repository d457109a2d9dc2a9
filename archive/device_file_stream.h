#pragma once

// The reader's file functions: minizip opens the archive through these, so the archive is
// named by its wide device path and no name is squeezed through a byte code page. The path
// maps onto a host path, which is opened read-only; reads go through a buffer of our own, since
// minizip reads the central directory in pieces of a few dozen bytes.

#include <minizip/ioapi.h>

#include <cstddef>
#include <cstdint>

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

}  // namespace archive
