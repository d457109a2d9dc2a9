#pragma once

// Copies the ASCII texts that the workspace formats (dates, sizes) into wide buffers.

#include <cstddef>
#include <span>
#include <string_view>

namespace workspace {

// Writes `ascii` widened into `dest` with a terminator, cut to the buffer when it does not fit.
// Characters after the terminator are zeroed, so the buffer reads as a zero-filled one.
inline void CopyAsciiBounded(std::span<char16_t> dest, std::string_view ascii) noexcept {
    if (dest.empty()) {
        return;
    }
    const std::size_t n = ascii.size() < dest.size() - 1 ? ascii.size() : dest.size() - 1;
    for (std::size_t i = 0; i < dest.size(); ++i) {
        dest[i] = i < n ? static_cast<char16_t>(static_cast<unsigned char>(ascii[i])) : u'\0';
    }
}

}  // namespace workspace
