// The conversions that hostile bytes and names reach: BytesToWide of a text (an archive comment,
// a viewed file) in code pages 936, 950 and 1, into a buffer of ample, exact and too small a
// capacity; and WideNameToBytes of the input read as a UTF-16 name of at most 259 characters,
// into the 520-byte buffer every caller uses. Every buffer is allocated at exactly its stated
// capacity, so that a write past it is caught.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "encoding/code_page_converter.h"
#include "encoding/wide_name_to_bytes.h"
#include "fuzz/fuzz_check.h"
#include "platform/bounded_string.h"

namespace {

constexpr std::array<std::int32_t, 3> kCodePages = {936, 950, 1};
constexpr std::size_t kLongestName = platform::kMaxPath - 1;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Converts `source` into a fresh buffer of `capacity` characters and checks the terminator
// rule; returns the text before the terminator.
std::u16string ConvertInto(const char* source, std::int32_t capacity, std::int32_t codePage) {
    const auto dest = std::make_unique<char16_t[]>(static_cast<std::size_t>(capacity));
    std::fill_n(dest.get(), capacity, u'\x5A5A');
    const std::int32_t written = encoding::BytesToWide(dest.get(), source, capacity, codePage);
    FUZZ_CHECK(written >= 1 && written <= capacity, "the count lies within the capacity");
    FUZZ_CHECK(dest[written - 1] == u'\0', "the text ends with its terminator");
    const std::u16string text(dest.get(), static_cast<std::size_t>(written - 1));
    FUZZ_CHECK(text.find(u'\0') == std::u16string::npos,
               "the count is that of the text written, terminator included");
    return text;
}

void CheckBytesToWide(const char* source, std::size_t length, std::int32_t codePage) {
    // No byte gives more than one UTF-16 unit (a four-byte UTF-8 sequence gives two); twice
    // that leaves room even for a conversion that broke the rule, so the text is never cut.
    const auto ample = static_cast<std::int32_t>(2 * length + 2);
    const std::u16string full = ConvertInto(source, ample, codePage);
    if (std::all_of(source, source + length,
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        FUZZ_CHECK(full == std::u16string(source, source + length),
                   "ASCII text comes out unchanged");
    }

    const auto exact = static_cast<std::int32_t>(full.size() + 1);
    FUZZ_CHECK(ConvertInto(source, exact, codePage) == full,
               "a buffer of exactly the needed size holds the same text");

    if (exact >= 2) {
        const std::u16string cut = ConvertInto(source, exact - 1, codePage);
        FUZZ_CHECK(cut.size() < full.size() && full.starts_with(cut),
                   "a buffer too small holds the start of the text");
        FUZZ_CHECK(cut.empty() || !IsHighSurrogate(cut.back()) || !IsLowSurrogate(full[cut.size()]),
                   "a cut text keeps whole characters");
        FUZZ_CHECK(ConvertInto(source, 1, codePage).empty(),
                   "a buffer of one character holds the terminator alone");
    }

    // No room at all: nothing is written.
    char16_t untouched = u'\x5A5A';
    FUZZ_CHECK(
        encoding::BytesToWide(&untouched, source, 0, codePage) == 0 && untouched == u'\x5A5A',
        "a capacity of 0 writes nothing");
}

void CheckWideNameToBytes(const std::uint8_t* data, std::size_t size) {
    std::u16string name;
    for (std::size_t i = 0; i + 1 < size && name.size() < kLongestName; i += 2) {
        const auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == u'\0') {
            break;
        }
        name.push_back(c);
    }
    const auto dest = std::make_unique<char[]>(platform::kNameBytes);
    std::memset(dest.get(), 0, platform::kNameBytes);
    encoding::WideNameToBytes(dest.get(), name.c_str(),
                              static_cast<std::int32_t>(platform::kNameBytes));
    const std::string_view bytes(dest.get(), platform::kNameBytes);
    const auto end = bytes.find('\0');
    FUZZ_CHECK(end != std::string_view::npos, "the name bytes end within the buffer");
    if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; })) {
        FUZZ_CHECK(bytes.substr(0, end) == std::string(name.begin(), name.end()),
                   "an ASCII name comes out as its own bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Comments are at most 65,535 bytes and viewed texts are cut long before this; far longer
    // inputs would only slow the search down.
    if (size > 1 << 20) {
        return 0;
    }
    // The converters take NUL-terminated texts: the input up to its first NUL, in a buffer
    // that ends right after the terminator.
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t length = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    const auto source = std::make_unique<char[]>(length + 1);
    if (length > 0) {
        std::memcpy(source.get(), data, length);
    }
    source[length] = '\0';

    for (const std::int32_t codePage : kCodePages) {
        CheckBytesToWide(source.get(), length, codePage);
    }
    CheckWideNameToBytes(data, size);
    return 0;
}
