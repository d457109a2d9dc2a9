#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Compares two NUL-terminated byte strings, folding only the ASCII letters a to z to upper case
// where they are characters of their own: lead and trail bytes of the name code page's
// two-byte characters compare unchanged, so a trail byte 'a' never matches 'A'. 0 when equal,
// otherwise the difference of the first folded bytes that differ. Without a code page, the
// platform's ANSI code page.
int CompareNoCase(const char* left, const char* right, std::uint32_t codePage);
int CompareNoCase(const char* left, const char* right);

// `name` as CompareNoCase folds it: two names compare equal exactly when these are equal.
std::string FoldedName(std::string_view name, std::uint32_t codePage);
