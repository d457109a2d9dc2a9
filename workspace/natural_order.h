#pragma once

// The order a person expects of file names: runs of digits compare by their value, so that
// "chapter-2" comes before "chapter-10", and letters compare without regard to their case.
// Names equal that way (only case or leading zeros differ) are ordered by their code units, so
// the order is total.

#include <string_view>

namespace workspace {

// Negative, zero or positive as `a` sorts before, with, or after `b`.
int CompareNatural(std::u16string_view a, std::u16string_view b);

}  // namespace workspace
