/*
 * Parses the argument text of script lines and formats results for the transcript. LineWords
 * checks that an argument is present or absent as required, then leaves the cutting to SplitWords;
 * the words are views into the script line, so that line must outlive them. The number and hex
 * parsers accept a whole text or give none. NameText and TranscriptText work in opposite
 * directions, both handling a byte escape as one UTF-16 unit and converting the ordinary text
 * around it in pieces.
 */
#include "driver/core/script_arguments.h"

#include <charconv>

#include "platform/device_path.h"
#include "platform/name_converter.h"
#include "platform/text_utf.h"

namespace driver {

std::optional<std::vector<std::string_view>> SplitWords(std::string_view argument,
                                                        std::size_t count) {
    std::vector<std::string_view> words;
    if (count == 0) {
        return words;
    }
    // Two spaces in a row give an empty word. With a count of 2, "936 B0 A1" becomes "936" and "B0
    // A1".
    while (words.size() + 1 < count) {
        const std::size_t space = argument.find(' ');
        if (space == std::string_view::npos) {
            return std::nullopt;
        }
        words.push_back(argument.substr(0, space));
        argument.remove_prefix(space + 1);
    }
    words.push_back(argument);
    return words;
}

std::optional<std::vector<std::string_view>> LineWords(const ScriptLine& line, std::size_t count,
                                                       std::string_view usage, std::string& error) {
    const auto shapeError = [&] {
        error = "expected: " + line.name;
        if (!usage.empty()) {
            error += ' ';
            error += usage;
        }
        return std::nullopt;
    };
    // An argument that is present but empty is still refused here, while a count of 1 accepts it
    // as one empty word.
    if (count == 0) {
        if (line.argument.has_value()) {
            return shapeError();
        }
        return std::vector<std::string_view>{};
    }
    if (!line.argument.has_value()) {
        return shapeError();
    }
    auto words = SplitWords(*line.argument, count);
    if (!words) {
        return shapeError();
    }
    return words;
}

std::optional<std::int32_t> ParseInt32(std::string_view word) {
    std::int32_t value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" is caught by the end check;
    // an overflow sets ec. A leading minus is accepted, a plus is not.
    if (word.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::vector<unsigned char>> ParseHex(std::string_view text) {
    std::vector<unsigned char> bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // A digit left without a partner, as the C in "ABC", rejects the whole text.
        if (i + 1 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        i += 2;
    }
    return bytes;
}

std::string FormatHex(std::span<const unsigned char> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::string FormatHex(std::string_view bytes) {
    // Bytes from 80 up must be unsigned before they are split into digits, since a negative char
    // would index outside the digit table.
    return FormatHex(std::span<const unsigned char>(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

std::u16string WideText(std::string_view utf8) {
    return platform::Utf8ToUtf16(utf8);
}

std::u16string NameText(std::string_view utf8) {
    std::u16string wide;
    std::size_t start = 0;
    // Adding 4 to i, rather than subtracting it from the size, keeps a text under four bytes from
    // wrapping the unsigned bound.
    for (std::size_t i = 0; i + 4 <= utf8.size(); ++i) {
        if (utf8[i] != '\\' || utf8[i + 1] != 'x') {
            continue;
        }
        const int high = HexDigit(utf8[i + 2]);
        const int low = HexDigit(utf8[i + 3]);
        if (high < 0 || low < 0) {
            continue;
        }
        // For \x5C this is DC00 + 5 * 16 + 12 = DC5C.
        const auto unit = static_cast<char16_t>(0xDC00 + high * 16 + low);
        // A refused sequence is not cut out: start stays put, so its characters are later
        // converted as ordinary text.
        if (!platform::IsByteEscape(unit)) {
            continue;
        }
        wide += WideText(utf8.substr(start, i - start));
        wide.push_back(unit);
        start = i + 4;
        // The loop's own increment makes the fourth step.
        i += 3;
    }
    return wide + WideText(utf8.substr(start));
}

std::u16string DevicePathArgument(std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        return platform::DevicePathFromHost(path);
    }
    return WideText(path);
}

std::u16string NamePathArgument(std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        return platform::DevicePathFromHost(path);
    }
    return NameText(path);
}

std::string TranscriptText(std::u16string_view text) {
    // A byte escape goes out as the three bytes that would encode its code point: no UTF-8 text
    // holds them, so EscapeField can tell it from every character and write it as \xHH.
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!platform::IsByteEscape(text[i])) {
            continue;
        }
        out += platform::Utf16ToUtf8(text.substr(start, i - start));
        const char16_t unit = text[i];
        // The unit DCB0, for example, becomes ED B2 B0.
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
        start = i + 1;
    }
    return out + platform::Utf16ToUtf8(text.substr(start));
}

}  // namespace driver
