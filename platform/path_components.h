#pragma once

// Splitting and lexical normalisation of device and host paths.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The components of a device path, read up to its first NUL: split at '\' (and '/', which the
// handheld's file system also takes as a separator), empty and "." components dropped, ".."
// taking the previous component away and never climbing above the root. Relative paths are
// taken from the root, since the handheld has no current directory.
std::vector<std::u16string_view> DeviceComponents(std::u16string_view devicePath);

// True when the device path names a directory's contents rather than an entry: it is empty or
// ends with a separator, or its last component is "." or "..".
bool DevicePathEndsInDirectory(std::u16string_view devicePath);

// Whether `component` is one plain component of a device path: not empty, "." or "..", and
// holding no separator and no NUL. Appended to a path that ends with a separator, it adds
// itself to that path's components and the path then names no directory.
bool IsPlainDeviceComponent(std::u16string_view component);

// A device path cut after its last separator: `directory` is everything up to and including
// it as written (empty when there is none), `leaf` what follows. Only for a path that holds no
// NUL and whose leaf is a plain component: its components are then those of `directory`
// followed by `leaf`, and it names no directory, so a caller that resolved `directory` before
// needs to resolve only the leaf.
struct DeviceLeafSplit {
    std::u16string_view directory;
    std::u16string_view leaf;
};
std::optional<DeviceLeafSplit> SplitPlainLeaf(std::u16string_view devicePath);

// The components of a host path, normalised as above at '/'.
std::vector<std::string_view> HostComponents(std::string_view hostPath);

// An absolute, lexically normalised host path ("/" for the root, no trailing '/'); a relative
// path is taken from the current working directory.
std::string NormalizedHostPath(std::string_view hostPath);

// Joins host components below `base` (an absolute host path).
std::string JoinHostPath(std::string base, std::string_view name);

}  // namespace platform
