#pragma once

// Sort keys of host names for the enumeration's order (HostNameLess), computed once per name so
// that most comparisons of a large listing compare integers without touching the names: eight
// folded bytes of the name from an offset, most significant first, zero past the end of the name.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ascii_fold.h"

namespace platform {

// Two names whose keys at the offsets 0, 8, ... up to some offset are equal, and differ there,
// compare as those keys do under HostNameLess, for every byte value: at the first differing
// byte either both are folded bytes of the names, or the shorter name has ended (0) where the
// longer one goes on with a byte above 0, and the shorter sorts first either way. Names whose
// keys are all equal need HostNameLess itself.
constexpr std::uint64_t HostNameKey(std::string_view name, std::size_t offset) noexcept {
    std::uint64_t key = 0;
    for (std::size_t i = offset; i < offset + 8; ++i) {
        const unsigned char byte =
            i < name.size() ? FoldAscii(static_cast<unsigned char>(name[i])) : 0;
        key = (key << 8) | byte;
    }
    return key;
}

}  // namespace platform
