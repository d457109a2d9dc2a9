#pragma once

// The workspace directory "Temp" beside the program, and pointing the archive operations'
// output directory at it. The device path is the program's folder and "Temp"; the platform maps
// it onto the user's private folder (platform/workspace_folder.h).

#include <optional>
#include <string_view>

#include "platform/bounded_string.h"

namespace archive {
class CUnzipArchive;
}

namespace workspace {

// The program's directory (its path cut after the last backslash) followed by "Temp". None when
// the path holds no backslash, and none when the program path or the result does not fit a
// wide path of 260 characters: a cut path would name some other folder, which the workspace
// clearing would then empty.
std::optional<platform::WidePath> ComputeTempDir(std::u16string_view programPath);

// The whole of the view's InitTempDir: computes the workspace from the program's own path into
// `tempDir`, creates the private folder when it is missing (a folder that is not private is
// refused with a line on standard error, and nothing is then written there), and makes it the
// output directory of the archive operations through `archive`. Without a workspace path
// nothing changes.
void InitTempDir(platform::WidePath& tempDir, archive::CUnzipArchive& archive);

}  // namespace workspace
