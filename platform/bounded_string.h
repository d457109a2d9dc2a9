#pragma once

// Fixed-capacity, NUL-terminated texts. The program's buffers (260 wide characters for paths,
// 260 or 520 bytes for name bytes) are behaviour, so every copy into them goes through these
// helpers: they never write past the buffer and always leave it terminated.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

// Number of characters before the first NUL, or the whole capacity when there is none.
template <typename Ch>
constexpr std::size_t BoundedLength(std::span<const Ch> buffer) noexcept {
    const auto it = std::find(buffer.begin(), buffer.end(), Ch{});
    return static_cast<std::size_t>(it - buffer.begin());
}

template <typename Ch, std::size_t N>
constexpr std::size_t BoundedLength(const std::array<Ch, N>& buffer) noexcept {
    return BoundedLength(std::span<const Ch>(buffer));
}

// The text of a fixed buffer up to its terminator (or its whole capacity).
template <typename Ch, std::size_t N>
constexpr std::basic_string_view<Ch> BoundedView(const std::array<Ch, N>& buffer) noexcept {
    return {buffer.data(), BoundedLength(buffer)};
}

// Copies `source` into `dest` with a terminator. When it does not fit, the first capacity - 1
// characters are kept and the result is false.
template <typename Ch>
constexpr bool CopyBounded(std::span<Ch> dest, std::basic_string_view<Ch> source) noexcept {
    if (dest.empty()) {
        return false;
    }
    const std::size_t n = std::min(source.size(), dest.size() - 1);
    std::copy_n(source.data(), n, dest.data());
    dest[n] = Ch{};
    return n == source.size();
}

template <typename Ch, std::size_t N>
constexpr bool CopyBounded(std::array<Ch, N>& dest, std::basic_string_view<Ch> source) noexcept {
    return CopyBounded(std::span<Ch>(dest), source);
}

// Appends `source` after the text already in `dest`, with the same rule as CopyBounded.
template <typename Ch>
constexpr bool AppendBounded(std::span<Ch> dest, std::basic_string_view<Ch> source) noexcept {
    const std::size_t used = BoundedLength(std::span<const Ch>(dest.data(), dest.size()));
    if (used >= dest.size()) {
        return false;
    }
    return CopyBounded(dest.subspan(used), source);
}

template <typename Ch, std::size_t N>
constexpr bool AppendBounded(std::array<Ch, N>& dest, std::basic_string_view<Ch> source) noexcept {
    return AppendBounded(std::span<Ch>(dest), source);
}

// The fixed capacities of the program.
inline constexpr std::size_t kMaxPath = 260;    // wide characters, terminator included
inline constexpr std::size_t kNameBytes = 520;  // bytes made by WideNameToBytes

using WidePath = std::array<char16_t, kMaxPath>;
using NameBytes = std::array<char, kNameBytes>;

}  // namespace platform
