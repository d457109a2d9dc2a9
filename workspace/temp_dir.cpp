#include "workspace/temp_dir.h"

#include <cstdio>

#include "archive/unzip_archive.h"
#include "platform/program_path.h"
#include "platform/workspace_folder.h"
#include "workspace/output_folder.h"

namespace workspace {

std::optional<platform::WidePath> ComputeTempDir(std::u16string_view programPath) {
    // The program's path is read into a buffer of the platform's size; one that does not fit
    // would be cut, and its last backslash would not be the program's directory.
    if (programPath.size() >= platform::kMaxPath) {
        return std::nullopt;
    }
    platform::WidePath tempDir{};
    const std::u16string computed = platform::WorkspaceDevicePath(programPath);
    if (computed.empty() || !platform::CopyBounded(tempDir, std::u16string_view(computed))) {
        return std::nullopt;
    }
    return tempDir;
}

void InitTempDir(platform::WidePath& tempDir, archive::CUnzipArchive& archive) {
    const std::optional<platform::WidePath> computed = ComputeTempDir(platform::ProgramPath());
    if (!computed) {
        return;
    }
    tempDir = *computed;

    // The device path leads to the user's private folder, made here when missing. A folder
    // that is not private is never used: the open that follows fails with its own boxes, and
    // this line says why.
    if (const auto refusal = platform::PrepareWorkspace()) {
        std::fprintf(stderr, "dunmere-unzip: the workspace cannot be used: %s\n", refusal->c_str());
    }

    SetOutputFolder(archive, tempDir.data());
}

}  // namespace workspace
