#pragma once

// UTF-8 <-> UTF-16 without ICU. Host names need not be valid UTF-8, so the host forms escape:
// an undecodable byte b becomes the lone surrogate U+DC00 + b, and such a surrogate turns back
// into the byte, so any host name survives a round trip through a device path.

#include <string>
#include <string_view>

namespace platform {

// Strict conversions: invalid input becomes U+FFFD (to UTF-16) or '?' (to UTF-8).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Lossless host-name conversions (see above).
std::u16string HostBytesToUtf16(std::string_view bytes);
std::string Utf16ToHostBytes(std::u16string_view utf16);

}  // namespace platform
