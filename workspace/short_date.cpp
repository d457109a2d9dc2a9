#include "workspace/short_date.h"

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "workspace/ascii_text.h"

namespace workspace {

void FormatShortDate(const platform::SystemTime& date, char16_t* buffer, std::size_t size) {
    if (buffer == nullptr) {
        return;
    }
    // "%02u" is the same text as "0%d" below 10 and "%d" from 10 on, for every 16-bit value.
    // The longest text, "99/65535/65535", fits the narrow buffer.
    std::array<char, 24> text{};
    const int length = std::snprintf(
        text.data(), text.size(), "%02u/%02u/%02u", static_cast<unsigned>(date.wYear % 100),
        static_cast<unsigned>(date.wMonth), static_cast<unsigned>(date.wDay));
    CopyAsciiBounded(
        std::span<char16_t>(buffer, size),
        std::string_view(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0));
}

}  // namespace workspace
