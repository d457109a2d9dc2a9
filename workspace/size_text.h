#pragma once

// The Size column's short text of an entry's uncompressed size.

#include <cstddef>
#include <cstdint>

namespace workspace {

// Capacity of the buffer the list fills with FormatSize, terminator included.
inline constexpr std::size_t kSizeTextChars = 30;

// "%db" up to 1024 bytes, "%dk" (size / 1024, rounded down) up to 1,048,576 bytes, "%dm" (size /
// 1,048,576, rounded down) above. `buffer` holds kSizeTextChars wide characters.
void FormatSize(char16_t* buffer, std::uint64_t size);

}  // namespace workspace
