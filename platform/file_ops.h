#pragma once

// File and directory operations on device paths.

#include <string_view>

namespace platform {

// Deletes a file; fails for a file with the read-only attribute, as on the handheld.
bool DeleteFile(std::u16string_view devicePath);
// Removes an empty directory; fails when it is not empty.
bool RemoveDirectory(std::u16string_view devicePath);
// Creates one directory (its parent must exist); true when it exists afterwards.
bool CreateDirectory(std::u16string_view devicePath);

}  // namespace platform
