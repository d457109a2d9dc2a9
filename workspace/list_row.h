#pragma once

// One row of the archive list, as the listing hands it to the view.

#include <array>
#include <cstdint>

#include "platform/bounded_string.h"
#include "workspace/short_date.h"

namespace workspace {

struct ListRow {
    platform::WidePath name{};                     // the workspace file's name
    std::uint64_t size = 0;                        // the entry's uncompressed size
    std::array<char16_t, kShortDateChars> date{};  // "YY/MM/DD"
    std::uint32_t dateKey = 0;                     // YYYYMMDD, for ordering by date
};

}  // namespace workspace
