#pragma once

// The text of a viewed file or of an archive comment as the dialogs show it. The bytes carry no
// statement of their encoding, so the text is read by the first of these that decides:
// - a byte order mark: UTF-8 (the mark is dropped), UTF-16LE or UTF-16BE, converted whole;
// - valid UTF-8 with multi-byte characters, also when its last character is cut short (it then
//   ends in U+FFFD): code page 1 of our converter;
// - DetectChineseCodePage over the detection window: 936 or 950;
// - when that ties and the text is not plain ASCII: DetectChineseCodePage again over a window
//   that starts at the first byte above 0x7F; then ICU's charset detector, for a text long
//   enough for it to be sure: 932, 949 or 1252; then the code page of the open archive's names
//   when the text is valid there (two GBK hanzi tie, and a GBK archive's text reads as GBK);
// - code page 1.
// A Chinese answer of DetectChineseCodePage gives way to ICU's detector only where ICU is sure
// of 932, 949 or 1252 and the text is valid there: Korean and Japanese texts count many GBK
// pairs, which ICU tells apart.
// Everything up to the first NUL (for UTF-16, the first NUL character) is the text.

#include <cstddef>
#include <cstdint>
#include <span>

namespace encoding {

// How much of the text the Chinese detection looks at: the View-file dialog caps it at 1,000
// bytes whatever the file's size; a comment is looked at whole.
enum class DetectionWindow { FirstThousandBytes, WholeText };

// The code pages that stand for the byte order marks of UTF-16.
inline constexpr std::int32_t kUtf16LeCodePage = 1200;
inline constexpr std::int32_t kUtf16BeCodePage = 1201;

// The wide characters that ConvertDisplayText needs for `bytes`: the text and a terminator. 0
// when the text is too long to convert in one call.
std::size_t DisplayTextCapacity(std::span<const char> bytes);

// Converts the text of `bytes` into `dest` (DisplayTextCapacity(bytes) characters), terminated,
// and returns the characters before the terminator. The byte after `bytes` must be readable and
// NUL, as a terminated mapping or buffer provides it: the detection pairs a lead byte in the last
// position with it, and the conversion reads it.
std::size_t ConvertDisplayText(std::span<const char> bytes, char16_t* dest, DetectionWindow window);

// The code page ConvertDisplayText uses for the `length` bytes of `text` (terminated): 1200 or
// 1201 for UTF-16 with its mark, else a code page of our converter.
std::int32_t DisplayTextCodePage(const char* text, std::size_t length, DetectionWindow window);

}  // namespace encoding
