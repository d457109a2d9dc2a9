#include "workspace/short_date.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string_view>

#include "workspace/ascii_text.h"

namespace workspace {

void FormatShortDate(const platform::SystemTime& date, char16_t* buffer, std::size_t size) {
    if (buffer == nullptr) {
        return;
    }
    // Each field is written as "%02u" would write it: at least two digits. The longest text,
    // "99/65535/65535", fits the narrow buffer. A listing writes one date per row, so the
    // digits are written directly rather than through a format string.
    // Three fields of at most five digits and two separators.
    std::array<char, 24> text{};
    std::size_t length = 0;
    const auto field = [&](unsigned value) {
        std::array<char, 8> digits{};
        const auto count = static_cast<std::size_t>(
            std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr - digits.data());
        if (count < 2) {
            text[length++] = '0';
        }
        std::copy_n(digits.data(), count, text.data() + length);
        length += count;
    };
    field(static_cast<unsigned>(date.wYear % 100));
    text[length++] = '/';
    field(static_cast<unsigned>(date.wMonth));
    text[length++] = '/';
    field(static_cast<unsigned>(date.wDay));
    CopyAsciiBounded(std::span<char16_t>(buffer, size), std::string_view(text.data(), length));
}

}  // namespace workspace
