#pragma once

// The program's pictures are kept as XPM data, which is C source and an image file at once. The
// framework takes an image file's bytes, so the data is written back out as an XPM file's text.

#include <cstddef>
#include <span>
#include <string>

namespace shell::resources {

// The XPM file whose lines (header, colours, pixel rows) are `lines`.
std::string XpmFileText(std::span<const char* const> lines);

}  // namespace shell::resources
