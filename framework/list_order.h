#pragma once

// The order of a sorted list's rows: ASCII letters folded to upper case, then code point
// order; texts equal that way are ordered by their code points as they are. This is the order in
// which the platform enumerates a directory, so rows fed from an enumeration arrive in order.

#include <string_view>

namespace framework {

// Negative, zero or positive as `a` sorts before, with, or after `b`.
int CompareListText(std::u16string_view a, std::u16string_view b);

}  // namespace framework
