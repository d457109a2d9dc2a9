#pragma once

// The text of a viewed file or of an archive comment as the dialogs show it. The bytes carry no
// statement of their encoding: text that is valid UTF-8 and holds multi-byte characters is read
// as UTF-8 (code page 1 in our converter); any other text gets the code page that
// DetectChineseCodePage answers. The dialogs only show the result.

#include <cstddef>
#include <cstdint>
#include <span>

namespace encoding {

// How much of the text the Chinese detection looks at: the View-file dialog caps it at 1,000
// bytes whatever the file's size; a comment is looked at whole.
enum class DetectionWindow { FirstThousandBytes, WholeText };

// The wide characters that ConvertDisplayText needs for `bytes`: the text up to the first NUL
// (or all of the bytes) and a terminator. 0 when the text is too long to convert in one call.
std::size_t DisplayTextCapacity(std::span<const char> bytes);

// Converts the text of `bytes` up to the first NUL into `dest` (DisplayTextCapacity(bytes)
// characters), terminated, and returns the characters before the terminator. The byte after
// `bytes` must be readable and NUL, as a terminated mapping or buffer provides it: the
// detection pairs a lead byte in the last position with it, and the conversion reads it.
std::size_t ConvertDisplayText(std::span<const char> bytes, char16_t* dest, DetectionWindow window);

// The code page ConvertDisplayText uses for the `length` bytes of `text` (terminated).
std::int32_t DisplayTextCodePage(const char* text, std::size_t length, DetectionWindow window);

}  // namespace encoding
