#pragma once

// The reader's file functions: minizip opens the archive through these, so the archive is
// named by its wide device path and no name is squeezed through a byte code page. The path
// maps onto a host path, which is opened read-only; reads go through a buffer of our own, since
// minizip reads the central directory in pieces of a few dozen bytes.

#include <minizip/ioapi.h>

namespace archive {

// File functions whose open takes a `const char16_t*` device path (NUL-terminated). An empty
// path, a path that does not map onto a regular file, or any mode other than reading an
// existing file gives no stream.
zlib_filefunc64_def DeviceFileFunctions();

}  // namespace archive
