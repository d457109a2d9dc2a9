#pragma once

// Wildcard matching of one file name, as the handheld's file search does it.

#include <string_view>

namespace platform {

// True when `name` matches `pattern`: `*` stands for any run of characters, `?` for exactly
// one, everything else for itself with ASCII letters compared case-insensitively. As on the
// handheld, a pattern ending in ".*" also matches names without that extension, so "*.*"
// matches every name and "readme.*" matches "readme".
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);

// True when the text holds `*` or `?`.
bool HasWildcards(std::u16string_view pattern);

}  // namespace platform
