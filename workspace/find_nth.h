#pragma once

// The n-th file, folder or storage card of an enumeration. Each call enumerates afresh and keeps
// nothing; callers ask for n = 1, 2, 3 and so on until the answer is no.

#include <cstdint>

namespace workspace {

inline constexpr std::uint32_t kStorageCardAttributes = 0x110;  // directory and temporary

// Whether an entry with `attributes` counts as a directory (any entry with the directory flag)
// or as a file (any entry with a flag other than the directory flag). A directory with another
// flag counts as both; an entry without flags as neither.
constexpr bool IsEntryOfKind(std::uint32_t attributes, bool directories) noexcept {
    const std::uint32_t mask = directories ? 0x10u : ~0x10u;
    return (attributes & mask) != 0;
}

// Finds the n-th (1-based) entry of `pattern` of the kind asked for and copies its name into
// `name`, a buffer of 260 wide characters. False when there is no such entry (n below 1, a
// missing directory, fewer matches); `name` is then unchanged.
bool FindNthEntry(char16_t* name, int n, const char16_t* pattern, bool directories);

// Finds the n-th (1-based) storage card, a root entry carrying both the directory and the
// temporary flag, in root enumeration order, and copies its bare name into `name` (260 wide
// characters). 1 when found, 0 otherwise.
int FindNthStorageCard(char16_t* name, int n);

}  // namespace workspace
