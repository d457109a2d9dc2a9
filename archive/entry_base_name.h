#pragma once

// Entries are addressed by base name only. The rules step over the two-byte characters of the
// name code page (the platform's ANSI code page, read once by each caller that walks): a trail
// byte 0x5C is never a separator.

#include <minizip/unzip.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "archive/zip_handle.h"

// Base names this long or longer are skipped: no output path of 260 bytes could hold one.
inline constexpr std::size_t kMaxBaseNameBytes = 259;

// The base name of a stored entry name, computed in place in `name` (a NUL-terminated buffer):
// none for an empty name or a folder (its last character '\' or '/'); otherwise '/' becomes
// '\', a drive prefix "X:\" and leading backslashes are dropped, and what follows the last '\'
// remains. A base name that is empty, "." or "..", or longer than kMaxBaseNameBytes is none as
// well: every walk skips it as it skips a folder. The result points into `name` and is
// NUL-terminated there.
std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name, std::uint32_t codePage);
std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name);

// Reads the current entry's name into `name` and applies BaseNameOfEntryName.
std::optional<std::string_view> EntryBaseName(unzFile zip, archive::EntryNameBuffer& name,
                                              std::uint32_t codePage);
std::optional<std::string_view> EntryBaseName(unzFile zip, archive::EntryNameBuffer& name);

// The base name of name bytes that a caller passes: what follows the last '\', or the whole
// text. '/' is no separator here and no drive prefix is removed. Points into `name`.
std::string_view RequestBaseName(std::string_view name, std::uint32_t codePage);
const char* RequestBaseName(const char* name);
