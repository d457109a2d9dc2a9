#pragma once

// Key paths as the callers give them: components separated by '\', none of them empty, no line
// break anywhere (a hive file could not hold it). The empty path is the hive's root.

#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

bool IsValidKeyPath(std::string_view utf8Path) noexcept;

// The UTF-8 form of a wide key path, or none when the path is not valid.
std::optional<std::string> KeyPathFromWide(std::u16string_view path);

// True when a value name can be stored (no line break or NUL in it).
bool IsStorableName(std::string_view utf8Name) noexcept;

}  // namespace platform::registry
