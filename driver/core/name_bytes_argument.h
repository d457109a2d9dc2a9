#pragma once

// Script texts turned into name bytes the way the program's callers make them: WideNameToBytes
// into a zero-filled 520-byte buffer.

#include <optional>
#include <string>
#include <string_view>

#include "platform/bounded_string.h"

namespace driver {

// The program passes names and paths of at most 259 wide characters; a longer text is refused
// with `error` set, since its bytes need not fit in the buffer with their terminator.
std::optional<platform::NameBytes> NameBytesOf(std::u16string_view wide, std::string& error);

}  // namespace driver
