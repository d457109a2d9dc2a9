#pragma once

// Entries are addressed by base name only. Both rules work on single bytes, without regard to
// double-byte characters: a 0x5C trail byte counts as a backslash.

#include <minizip/unzip.h>

#include <optional>
#include <span>
#include <string_view>

#include "archive/zip_handle.h"

// The base name of a stored entry name, computed in place in `name` (a NUL-terminated buffer):
// none for an empty name or a folder (last byte '\' or '/'); otherwise '/' becomes '\', a
// drive prefix "X:\" and leading backslashes are dropped, and what follows the last '\'
// remains. The result points into `name` and is NUL-terminated there.
std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name);

// Reads the current entry's name into `name` and applies BaseNameOfEntryName.
std::optional<std::string_view> EntryBaseName(unzFile zip, archive::EntryNameBuffer& name);

// The base name of name bytes that a caller passes: what follows the last '\', or the whole
// text. '/' is no separator here and no drive prefix is removed. Points into `name`.
const char* RequestBaseName(const char* name);
