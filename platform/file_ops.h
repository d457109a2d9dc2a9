#pragma once

// File and directory operations on device paths. Names match case-insensitively, as on the
// handheld: a path naming an existing entry in another letter case acts on that entry.

#include <string_view>

namespace platform {

class DeviceNamespace;

// Deletes a file; fails for a file with the read-only attribute (the owner cannot write it),
// as on the handheld, and for a directory. A symbolic link is removed itself, never its target.
bool DeleteFile(std::u16string_view devicePath);
// Removes an empty directory; fails when it is not empty, or is not a directory.
bool RemoveDirectory(std::u16string_view devicePath);
// Creates one directory (its parent must exist); true when it exists afterwards.
bool CreateDirectory(std::u16string_view devicePath);
// Cuts a regular file to 0 bytes, keeping the file itself, never through a link; true when it is
// empty afterwards.
bool EmptyFile(std::u16string_view devicePath);

// The same with a snapshot of the overlays that the caller keeps for a whole operation.
bool DeleteFile(std::u16string_view devicePath, const DeviceNamespace& ns);
bool RemoveDirectory(std::u16string_view devicePath, const DeviceNamespace& ns);

}  // namespace platform
