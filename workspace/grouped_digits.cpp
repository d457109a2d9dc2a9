/*
 * Groups a number's decimal digits in one left-to-right copy.
 */
#include "workspace/grouped_digits.h"

namespace workspace {

std::u16string GroupedDigits(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::u16string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 a comma precedes i = 1 and i = 4; i > 0 keeps 123 from gaining a leading
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out.push_back(u',');
        }
        out.push_back(static_cast<char16_t>(digits[i]));
    }
    return out;
}

}  // namespace workspace
