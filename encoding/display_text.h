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

// How a text is read, decided once before any of it is converted: the code page and where its
// bytes are. A long text is then converted a stretch at a time with ConvertDisplayTextPart,
// which gives, piece by piece, exactly what ConvertDisplayText gives for the whole.
struct DisplayTextPlan {
    std::int32_t codePage = 1;
    // The text's bytes within the bytes the plan was made from: after a byte order mark, up to
    // the first NUL (for UTF-16, the first NUL character, or an odd last byte included).
    std::size_t begin = 0;
    std::size_t length = 0;
    // Bytes at the end of UTF-8 text that start a character cut short, shown as one U+FFFD.
    std::size_t cutTail = 0;
};

// The plan of the text of `bytes`, with the same terminator rule as ConvertDisplayText.
DisplayTextPlan PlanDisplayText(std::span<const char> bytes, DetectionWindow window);

// Bytes per unit of a line end in the plan's text: 2 for UTF-16, else 1 (no other code page we
// read has a line feed or carriage return byte inside a longer character). For UTF-16, whether
// its units' bytes are swapped from the host's order.
int DisplayTextUnitBytes(const DisplayTextPlan& plan);
bool DisplayTextUnitsSwapped(const DisplayTextPlan& plan);
// Whether a line end character other than CR and LF (U+2029, U+FDD0, U+FDD1) can come out of
// the plan's conversion of bytes: it can of UTF-8.
bool DisplayTextMayHoldWideLineEnds(const DisplayTextPlan& plan);

struct DisplayTextPart {
    std::size_t consumed = 0;
    std::size_t written = 0;
};

// Converts the text's bytes [from, to) (offsets into the text, even for UTF-16; `from` where a
// character starts, which every line start is) into at most `capacity` characters at `dest`,
// stopping before a character that does not fit, as ConvertDisplayText converts them within the
// whole text: a `to` at the text's end converts that end as the whole conversion does. `bytes` are
// those the plan was made from, with their terminator.
DisplayTextPart ConvertDisplayTextPart(const DisplayTextPlan& plan, std::span<const char> bytes,
                                       std::size_t from, std::size_t to, char16_t* dest,
                                       std::size_t capacity);

}  // namespace encoding
