#include "workspace/size_text.h"

#include <array>
#include <charconv>
#include <span>

#include "workspace/ascii_text.h"

namespace workspace {

void FormatSize(char16_t* buffer, std::uint64_t size) {
    std::uint64_t value = size;
    char unit = 'b';
    if (size > (std::uint64_t{1} << 20)) {
        value = size >> 20;
        unit = 'm';
    } else if (size > (std::uint64_t{1} << 10)) {
        value = size >> 10;
        unit = 'k';
    }

    // The widest text, "17592186044415m", is far below the buffer, so the digits are never cut.
    std::array<char, kSizeTextChars> text{};
    char* end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    *end++ = unit;
    CopyAsciiBounded(std::span<char16_t>(buffer, kSizeTextChars),
                     std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

}  // namespace workspace
