#pragma once

// What a conversion leaves when there is nothing to convert with, shared by the converter and
// the functions over the single instance.

#include <cstdint>

namespace encoding {

// Writes an empty, terminated text into `dest` where it has room; returns the units written.
template <typename To>
std::int32_t EmptyText(To* dest, std::int32_t destCapacity) {
    if (dest == nullptr || destCapacity <= 0) {
        return 0;
    }
    dest[0] = To{};
    return 1;
}

}  // namespace encoding
