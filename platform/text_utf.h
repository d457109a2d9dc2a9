#pragma once

// UTF-8 <-> UTF-16 without ICU.
//
// The strict forms are for texts: invalid UTF-8 becomes U+FFFD (one per maximal invalid
// subsequence) and a lone surrogate becomes '?'.
//
// The host forms are for host file names, which need not be valid UTF-8 and must survive a
// round trip through a device path unchanged. An undecodable byte b (0x80..0xFF) becomes the
// lone surrogate U+DC00 + b. A literal backslash byte in a host name becomes U+DC5C, because '\'
// is the separator of device paths; no other byte below 0x80 is ever escaped, so that code is
// free. Utf16ToHostBytes turns U+DC80..U+DCFF and U+DC5C back into their bytes; any other lone
// surrogate, which no host name produces, becomes '?'. So HostBytes -> UTF-16 -> HostBytes is
// the identity for every byte string.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The halves of a character above U+FFFF: a high surrogate comes first, a low one second.
constexpr bool IsHighSurrogate(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool IsSurrogate(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDFFF;
}

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

std::u16string HostBytesToUtf16(std::string_view bytes);
// True when HostBytesToUtf16 gives `bytes` unit for unit, each byte as the code point of its
// value: ASCII without a backslash, as most host names are.
bool IsPlainHostName(std::string_view bytes) noexcept;

// True when `bytes` are strictly valid UTF-8 and hold at least one multi-byte character: text
// that declares itself UTF-8 by its bytes alone. Fast over a whole viewed file (utf8_scan.h).
bool IsMultiByteUtf8(std::string_view bytes);
// The same a character at a time, on one thread: where the fast scan cannot run.
bool IsMultiByteUtf8Plain(std::string_view bytes);
// The bytes of a UTF-8 character cut short at the end of `bytes` (1 to 3): a lead byte and the
// continuation bytes after it that could still begin a valid character; 0 when the text does
// not end in such a cut.
std::size_t CutUtf8Tail(std::string_view bytes);
std::string Utf16ToHostBytes(std::u16string_view utf16);

}  // namespace platform
