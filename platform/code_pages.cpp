#include "platform/code_pages.h"

#include <charconv>

namespace platform {

std::optional<std::uint32_t> CodePageOfSetting(std::string_view text) {
    std::uint32_t number = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, number);
    // 1 is the converter's own code page, which writes names in UTF-8 (as WideNameToBytes does
    // when no row writes a name faithfully): it has always been taken, and reads as UTF-8.
    if (text.empty() || ec != std::errc{} || end != last ||
        (FindCodePage(number) == nullptr && number != 1)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace platform
