#pragma once

// The Time column's short date.

#include <cstddef>

#include "platform/system_time.h"

namespace workspace {

// Capacity of the date field of a list row, terminator included.
inline constexpr std::size_t kShortDateChars = 12;

// Writes "YY/MM/DD" into `buffer` of `size` wide characters: YY is wYear modulo 100, MM wMonth,
// DD wDay, each with at least two digits. Only wYear, wMonth and wDay are read. A month or day
// of three digits or more (no listed entry has one) lengthens the text; it is cut to the buffer.
void FormatShortDate(const platform::SystemTime& date, char16_t* buffer, std::size_t size);

}  // namespace workspace
