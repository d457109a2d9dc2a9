#pragma once

// The program's own path as a device path: the running executable (/proc/self/exe), unless a
// driver set it.

#include <string>
#include <string_view>

namespace platform {

class DeviceNamespace;

// Empty only when the executable's path cannot be read.
std::u16string ProgramPath();
// The same, with the executable's host path mapped through `ns`.
std::u16string ProgramPath(const DeviceNamespace& ns);
// Used by the test driver so that tests choose their own workspace. Empty restores the default.
void SetProgramPath(std::u16string_view devicePath);
// What SetProgramPath set; empty when the running executable counts.
std::u16string ProgramPathSet();

}  // namespace platform
