#pragma once

// The decimal text of a count or size with "," between groups of three digits, as the
// Property window and the progress window show them (1,234,567).

#include <cstdint>
#include <string>

namespace workspace {

std::u16string GroupedDigits(std::uint64_t value);

}  // namespace workspace
