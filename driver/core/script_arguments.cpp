/*
 * Checks the shape of a script line's argument and converts its words to numbers, bytes or wide
 * text. A handler calls LineWords first and then parses the single words; failure comes back as an
 * empty optional, not as an exception. The words are views into the line's own argument, so the
 * ScriptLine must outlive them.
 */
#include "driver/core/script_arguments.h"

#include <charconv>

#include "platform/device_path.h"
#include "platform/text_utf.h"

namespace driver {

std::optional<std::vector<std::string_view>> SplitWords(std::string_view argument,
                                                        std::size_t count) {
    std::vector<std::string_view> words;
    if (count == 0) {
        return words;
    }
    // For a count of 3, "3 dirs a b" gives "3", "dirs" and "a b", while "3 dirs" gives none. Two
    // spaces in a row before the last word produce an empty word.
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
    if (count == 0) {
        // Even an empty argument is refused here: "exit " with a trailing space has one, "exit"
        // has none.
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
    // Requiring ptr to reach the end refuses "12x", and ec catches values outside 32 bits.
    // from_chars takes a leading minus but no plus sign or space.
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
        // A lone last digit has no partner; without this check text[i + 1] would read past the
        // end.
        if (i + 1 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "4A" gives 4 * 16 + 10 = 74. Stepping by two means a space inside a pair, as in "4 A",
        // is refused as a bad digit.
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
    // Viewing the chars as unsigned keeps bytes from 0x80 up from becoming negative indexes into
    // kDigits.
    return FormatHex(std::span<const unsigned char>(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

std::u16string WideText(std::string_view utf8) {
    return platform::Utf8ToUtf16(utf8);
}

std::u16string DevicePathArgument(std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        return platform::DevicePathFromHost(path);
    }
    return WideText(path);
}

std::string TranscriptText(std::u16string_view text) {
    return platform::Utf16ToUtf8(text);
}

}  // namespace driver
