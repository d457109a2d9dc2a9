#pragma once

// Whether bytes are strictly valid UTF-8, fast enough to ask of a whole viewed file: sixteen bytes
// at a time with the processor's byte shuffle (SSSE3), and a long text in parts on several
// threads, which stop as soon as one of them meets a byte that breaks the text. It answers what
// IsMultiByteUtf8Plain (text_utf.h) answers, a character at a time, for every input.

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

struct Utf8Scan {
    // No overlong form, surrogate, code point past U+10FFFF, stray continuation byte or
    // character cut short, at the end either.
    bool valid = true;
    // A byte above 0x7F: meaningful only when `valid` (an invalid text may stop the scan early).
    bool multiByte = false;
};

// None where the processor cannot run the fast scan; the caller then scans a character at a time.
std::optional<Utf8Scan> ScanUtf8Fast(std::string_view bytes);

// What ScanUtf8Fast does with a long text, with the size of its parts chosen: after the first
// part, which the calling thread scans alone (a text in another encoding fails there), the rest
// is shared among at most `threads` threads. `partBytes` is rounded up to a multiple of 16.
std::optional<Utf8Scan> ScanUtf8InParts(std::string_view bytes, std::size_t partBytes,
                                        unsigned threads);

}  // namespace platform
