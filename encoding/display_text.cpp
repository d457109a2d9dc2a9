#include "encoding/display_text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/code_page_converter.h"
#include "encoding/code_page_detection.h"
#include "platform/charset_detector.h"
#include "platform/code_pages.h"
#include "platform/name_converter.h"
#include "platform/parallel_parts.h"
#include "platform/settings.h"
#include "platform/text_utf.h"

namespace encoding {
namespace {

constexpr std::size_t kDetectionBytes = 1000;
// Texts longer than this are searched for their NUL in parts of this size.
constexpr std::size_t kSearchPartBytes = std::size_t{1} << 20;
// The converter counts in signed 32-bit units, terminator included.
constexpr std::size_t kMaxLength =
    static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 1;
// How much of a text the validity checks read, from its first byte above 0x7F.
constexpr std::size_t kCheckedBytes = 4096;
// ICU's detector is asked only about texts with this many bytes above 0x7F (or, for texts that
// are mostly ASCII, as Western ones are, this many bytes in all and a few above 0x7F), and
// trusted only from this confidence on: below them it guesses among encodings almost at random.
constexpr std::size_t kGuessBytes = 24;
constexpr std::size_t kGuessTextBytes = 64;
constexpr std::size_t kGuessFewBytes = 4;
constexpr int kSureConfidence = 50;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char16_t kReplacement = 0xFFFD;

enum class Utf16 { None, Little, Big };

Utf16 Utf16Mark(std::span<const char> bytes) {
    if (bytes.size() >= 2) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (first == 0xFF && second == 0xFE) {
            return Utf16::Little;
        }
        if (first == 0xFE && second == 0xFF) {
            return Utf16::Big;
        }
    }
    return Utf16::None;
}

// The first NUL of bytes[from, to), or `to`.
std::size_t FirstNul(std::span<const char> bytes, std::size_t from, std::size_t to) {
    const void* nul = std::memchr(bytes.data() + from, 0, to - from);
    return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
                          : to;
}

// A long text is searched in parts on several threads; its first part alone first, where a
// file that is not text shows its NUL.
std::size_t TextLength(std::span<const char> bytes) {
    const std::size_t size = bytes.size();
    const std::size_t firstEnd = std::min(size, kSearchPartBytes);
    const std::size_t first = FirstNul(bytes, 0, firstEnd);
    if (first < firstEnd || firstEnd == size) {
        return first;
    }
    // Parts are handed out in order: once one finds a NUL, the parts before it have all
    // started, and those after it need not.
    std::atomic<std::size_t> found{size};
    const std::size_t parts = (size - 1) / kSearchPartBytes;
    platform::ForEachPart(parts, platform::PartThreads(), [&](std::size_t part) {
        const std::size_t from = (part + 1) * kSearchPartBytes;
        const std::size_t to = std::min(size, from + kSearchPartBytes);
        const std::size_t nul = FirstNul(bytes, from, to);
        if (nul == to) {
            return true;
        }
        std::size_t seen = found.load();
        while (nul < seen && !found.compare_exchange_weak(seen, nul)) {
        }
        return false;
    });
    return found.load();
}

// The byte text after a UTF-8 mark, up to the first NUL.
std::string_view ByteText(const char* text, std::size_t length) {
    std::string_view view(text, length);
    if (view.starts_with(kUtf8Mark)) {
        view.remove_prefix(kUtf8Mark.size());
    }
    return view;
}

std::size_t FirstNonAscii(std::string_view text) {
    const auto it = std::find_if(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return static_cast<std::size_t>(it - text.begin());
}

// Whether `text` reads in `codePage` without a byte that no character takes. Only the first
// kCheckedBytes from its first byte above 0x7F are read; a character cut by that limit counts
// as whole.
bool ValidIn(std::string_view text, std::uint32_t codePage) {
    const std::size_t start = FirstNonAscii(text);
    const std::string_view checked = text.substr(start, kCheckedBytes);
    const bool cut = checked.size() < text.size() - start;
    const std::u16string name = NameBytesToWide(checked, codePage);
    const auto escapes = std::count_if(name.begin(), name.end(), platform::IsByteEscape);
    return escapes == 0 || (cut && escapes == 1 && platform::IsByteEscape(name.back()));
}

std::size_t NonAsciiBytes(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

// The row ICU's detector is sure of, among those that DetectChineseCodePage never answers.
std::optional<std::uint32_t> SureGuess(std::string_view text) {
    const std::string_view from = text.substr(FirstNonAscii(text), platform::kGuessedBytes);
    const std::size_t nonAscii = NonAsciiBytes(from);
    if (nonAscii < kGuessBytes && (from.size() < kGuessTextBytes || nonAscii < kGuessFewBytes)) {
        return std::nullopt;
    }
    const auto guess = platform::GuessCodePage(from);
    if (!guess || guess->confidence < kSureConfidence ||
        (guess->codePage != 932 && guess->codePage != 949 && guess->codePage != 1252) ||
        !ValidIn(text, guess->codePage)) {
        return std::nullopt;
    }
    return guess->codePage;
}

std::int32_t Detect(std::string_view text, DetectionWindow window) {
    // A lead byte at the window's last position pairs with the byte after it, which is still
    // part of the text when the text is longer; a shorter text ends in its terminator.
    const std::size_t scanned = window == DetectionWindow::FirstThousandBytes
                                    ? std::min(text.size(), kDetectionBytes)
                                    : text.size();
    return DetectChineseCodePage(reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<std::int32_t>(scanned));
}

// When `text` is UTF-8 by its bytes (valid with a multi-byte character, also when its last
// character is cut short), the bytes of that cut, 0 when none. One scan of the text: a text that
// ends in a cut is never valid whole.
std::optional<std::size_t> Utf8Cut(std::string_view text) {
    const std::size_t cut = platform::CutUtf8Tail(text);
    if (platform::IsMultiByteUtf8(text.substr(0, text.size() - cut))) {
        return cut;
    }
    return std::nullopt;
}

// How a text without a byte order mark reads: its code page, and for UTF-8 by its bytes the
// bytes of a last character cut short.
struct ByteTextReading {
    std::int32_t codePage = 1;
    std::size_t utf8Cut = 0;
};

std::int32_t OtherCodePage(std::string_view text, DetectionWindow window);

ByteTextReading ReadByteText(std::string_view text, DetectionWindow window) {
    if (const std::optional<std::size_t> cut = Utf8Cut(text)) {
        return {1, *cut};
    }
    return {OtherCodePage(text, window), 0};
}

std::int32_t ByteTextCodePage(std::string_view text, DetectionWindow window) {
    return ReadByteText(text, window).codePage;
}

// The code page of a text that is not UTF-8 by its bytes.
std::int32_t OtherCodePage(std::string_view text, DetectionWindow window) {
    const std::int32_t chinese = Detect(text, window);
    if (chinese != 1) {
        // The Chinese answer stands unless ICU is sure of a code page it never gives.
        return SureGuess(text).value_or(chinese);
    }
    const std::size_t first = FirstNonAscii(text);
    if (first == text.size()) {
        return 1;
    }
    const std::optional<std::uint32_t> sure = SureGuess(text);
    if (const std::int32_t later = Detect(text.substr(first), window); later != 1) {
        return sure.value_or(later);
    }
    // A text long enough for ICU to be sure of needs no mend; a short one that ties (two GBK
    // hanzi) reads in the code page of the archive it came with.
    if (sure) {
        return static_cast<std::int32_t>(*sure);
    }
    const std::uint32_t names = platform::AnsiCodePage();
    const platform::CodePageRow* row = platform::FindCodePage(names);
    if (row != nullptr && row->icuTable != nullptr && ValidIn(text, names)) {
        return static_cast<std::int32_t>(names);
    }
    return 1;
}

// UTF-16 with its mark, up to the first NUL character; a lone surrogate and an odd last byte
// show as U+FFFD.
std::size_t ConvertUtf16(std::span<const char> bytes, Utf16 order, char16_t* dest,
                         std::size_t capacity) {
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = (bytes.size() - 2) / 2;
    const auto unitAt = [&](std::size_t i) {
        const unsigned char a = raw[2 + 2 * i];
        const unsigned char b = raw[3 + 2 * i];
        return static_cast<char16_t>(order == Utf16::Little ? a | (b << 8) : (a << 8) | b);
    };
    std::size_t written = 0;
    std::size_t i = 0;
    for (; i < units && written + 1 < capacity; ++i) {
        const char16_t unit = unitAt(i);
        if (unit == 0) {
            break;
        }
        if (platform::IsHighSurrogate(unit) && i + 1 < units &&
            platform::IsLowSurrogate(unitAt(i + 1)) && written + 2 < capacity) {
            dest[written++] = unit;
            dest[written++] = unitAt(++i);
        } else {
            dest[written++] = platform::IsSurrogate(unit) ? kReplacement : unit;
        }
    }
    if (i == units && (bytes.size() - 2) % 2 == 1 && written + 1 < capacity) {
        dest[written++] = kReplacement;
    }
    dest[written] = u'\0';
    return written;
}

}  // namespace

std::size_t DisplayTextCapacity(std::span<const char> bytes) {
    if (Utf16Mark(bytes) != Utf16::None) {
        // Each unit a character, and an odd last byte one more.
        return (bytes.size() - 2 + 1) / 2 + 1;
    }
    const std::size_t length = TextLength(bytes);
    return length > kMaxLength ? 0 : length + 1;
}

std::int32_t DisplayTextCodePage(const char* text, std::size_t length, DetectionWindow window) {
    switch (Utf16Mark(std::span<const char>(text, std::max<std::size_t>(length, 2)))) {
        case Utf16::Little:
            return kUtf16LeCodePage;
        case Utf16::Big:
            return kUtf16BeCodePage;
        case Utf16::None:
            break;
    }
    const std::string_view byteText = ByteText(text, length);
    if (byteText.size() < length) {
        return 1;  // the UTF-8 mark decides
    }
    return ByteTextCodePage(byteText, window);
}

std::size_t ConvertDisplayText(std::span<const char> bytes, char16_t* dest,
                               DetectionWindow window) {
    const std::size_t capacity = DisplayTextCapacity(bytes);
    if (capacity == 0 || dest == nullptr) {
        return 0;
    }
    if (const Utf16 order = Utf16Mark(bytes); order != Utf16::None) {
        return ConvertUtf16(bytes, order, dest, capacity);
    }
    const std::size_t length = capacity - 1;
    const std::string_view text = ByteText(bytes.data(), length);
    // A character cut short at the end shows as one mark only in UTF-8 by its bytes; code page 1
    // reads any other text as it comes.
    const ByteTextReading reading = text.size() < length
                                        ? ByteTextReading{1, Utf8Cut(text).value_or(0)}
                                        : ReadByteText(text, window);
    const std::int32_t codePage = reading.codePage;
    const std::size_t cut = reading.utf8Cut;
    const auto units = static_cast<std::int32_t>(capacity);
    std::int32_t written = 0;
    if (cut == 0) {
        written = BytesToWide(dest, text.data(), units, codePage);
    } else {
        // The whole characters, then a mark where the last one was cut off.
        const std::string whole(text.substr(0, text.size() - cut));
        written = BytesToWide(dest, whole.c_str(), units - 1, codePage);
    }
    // The converter always terminates within the capacity; the count only bounds the search.
    const auto limit = static_cast<std::size_t>(std::clamp(written, 0, units));
    std::size_t shown = static_cast<std::size_t>(std::find(dest, dest + limit, u'\0') - dest);
    if (cut > 0) {
        dest[shown++] = kReplacement;
        dest[shown] = u'\0';
    }
    return shown;
}

DisplayTextPlan PlanDisplayText(std::span<const char> bytes, DetectionWindow window) {
    DisplayTextPlan plan;
    if (const Utf16 order = Utf16Mark(bytes); order != Utf16::None) {
        plan.codePage = order == Utf16::Little ? kUtf16LeCodePage : kUtf16BeCodePage;
        plan.begin = 2;
        plan.length = bytes.size() - 2;
        // The first NUL character ends the text: a zero byte that starts a zero unit.
        for (std::size_t at = 2; at < bytes.size();) {
            const void* zero = std::memchr(bytes.data() + at, 0, bytes.size() - at);
            if (zero == nullptr) {
                break;
            }
            const auto z = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data());
            const std::size_t unit = z - (z - 2) % 2;
            if (unit + 1 < bytes.size() && bytes[unit] == 0 && bytes[unit + 1] == 0) {
                plan.length = unit - 2;
                break;
            }
            at = z + 1;
        }
        return plan;
    }
    const std::size_t length = TextLength(bytes);
    const std::string_view text = ByteText(bytes.data(), length);
    plan.begin = length - text.size();
    plan.length = text.size();
    const ByteTextReading reading =
        plan.begin > 0 ? ByteTextReading{1, Utf8Cut(text).value_or(0)} : ReadByteText(text, window);
    plan.codePage = reading.codePage;
    plan.cutTail = reading.utf8Cut;
    return plan;
}

int DisplayTextUnitBytes(const DisplayTextPlan& plan) {
    return plan.codePage == kUtf16LeCodePage || plan.codePage == kUtf16BeCodePage ? 2 : 1;
}

bool DisplayTextUnitsSwapped(const DisplayTextPlan& plan) {
    constexpr bool kLittleHost = std::endian::native == std::endian::little;
    return (plan.codePage == kUtf16BeCodePage && kLittleHost) ||
           (plan.codePage == kUtf16LeCodePage && !kLittleHost);
}

bool DisplayTextMayHoldWideLineEnds(const DisplayTextPlan& plan) {
    return plan.codePage != 936 && plan.codePage != 950;
}

namespace {

// UTF-16 as ConvertUtf16 reads it: pairs kept, a lone surrogate and an odd last byte U+FFFD.
DisplayTextPart ConvertUtf16Part(const DisplayTextPlan& plan, const unsigned char* text,
                                 std::size_t from, std::size_t to, char16_t* dest,
                                 std::size_t capacity) {
    const bool little = plan.codePage == kUtf16LeCodePage;
    const auto unitAt = [&](std::size_t at) {
        return static_cast<char16_t>(little ? text[at] | (text[at + 1] << 8)
                                            : (text[at] << 8) | text[at + 1]);
    };
    const std::size_t evenTo = to - (to - from) % 2;
    std::size_t at = from;
    std::size_t written = 0;
    while (at + 2 <= evenTo && written < capacity) {
        const char16_t unit = unitAt(at);
        if (platform::IsHighSurrogate(unit) && at + 4 <= evenTo &&
            platform::IsLowSurrogate(unitAt(at + 2))) {
            if (written + 2 > capacity) {
                break;
            }
            dest[written++] = unit;
            dest[written++] = unitAt(at + 2);
            at += 4;
        } else {
            dest[written++] = platform::IsSurrogate(unit) ? kReplacement : unit;
            at += 2;
        }
    }
    if (at == evenTo && evenTo < to && written < capacity) {
        dest[written++] = kReplacement;  // the odd last byte
        at = to;
    }
    return {at - from, written};
}

}  // namespace

DisplayTextPart ConvertDisplayTextPart(const DisplayTextPlan& plan, std::span<const char> bytes,
                                       std::size_t from, std::size_t to, char16_t* dest,
                                       std::size_t capacity) {
    to = std::min(to, plan.length);
    if (from >= to || dest == nullptr || capacity == 0) {
        return {};
    }
    const char* text = bytes.data() + plan.begin;
    if (DisplayTextUnitBytes(plan) == 2) {
        return ConvertUtf16Part(plan, reinterpret_cast<const unsigned char*>(text), from, to, dest,
                                capacity);
    }
    const std::size_t wholeEnd = plan.length - plan.cutTail;
    if (to < plan.length) {
        const CCodePageConverter::Part part =
            BytesToWidePart(dest, capacity, text + from, to - from, plan.codePage);
        return {part.consumed, part.written};
    }
    if (plan.cutTail > 0) {
        // The whole characters, then one mark for the character cut short.
        CCodePageConverter::Part part;
        if (from < wholeEnd) {
            part = BytesToWidePart(dest, capacity, text + from, wholeEnd - from, plan.codePage);
            if (from + part.consumed < wholeEnd || part.written == capacity) {
                return {part.consumed, part.written};
            }
        }
        dest[part.written] = kReplacement;
        return {to - from, part.written + 1};
    }
    // The whole conversion reads the terminator with the text and keeps what it gives only when
    // it ends in the terminator's NUL (a lead byte could take the NUL as its trail byte); else
    // it converts the text alone. The same here, for the text's last stretch.
    const CCodePageConverter::Part withNul =
        BytesToWidePart(dest, capacity, text + from, to - from + 1, plan.codePage);
    if (withNul.consumed <= to - from) {
        // Cut short by the capacity, before the end.
        return {withNul.consumed, withNul.written};
    }
    if (withNul.written > 0 && dest[withNul.written - 1] == u'\0') {
        return {to - from, withNul.written - 1};
    }
    const CCodePageConverter::Part alone =
        BytesToWidePart(dest, capacity, text + from, to - from, plan.codePage);
    return {alone.consumed, alone.written};
}

}  // namespace encoding
