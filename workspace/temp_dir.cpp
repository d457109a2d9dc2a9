#include "workspace/temp_dir.h"

#include "archive/unzip_archive.h"
#include "encoding/wide_name_to_bytes.h"
#include "platform/file_ops.h"
#include "platform/program_path.h"

namespace workspace {

std::optional<platform::WidePath> ComputeTempDir(std::u16string_view programPath) {
    // The program's path is read into a buffer of the platform's size; one that does not fit
    // would be cut, and its last backslash would not be the program's directory.
    if (programPath.size() >= platform::kMaxPath) {
        return std::nullopt;
    }
    const std::size_t slash = programPath.rfind(u'\\');
    if (slash == std::u16string_view::npos) {
        return std::nullopt;
    }
    platform::WidePath tempDir{};
    if (!platform::CopyBounded(tempDir, programPath.substr(0, slash + 1)) ||
        !platform::AppendBounded(tempDir, std::u16string_view(u"Temp"))) {
        return std::nullopt;
    }
    return tempDir;
}

void InitTempDir(platform::WidePath& tempDir, CUnzipArchive& archive) {
    const std::optional<platform::WidePath> computed = ComputeTempDir(platform::ProgramPath());
    if (!computed) {
        return;
    }
    tempDir = *computed;

    // A fresh installation or build folder has no workspace yet; without it no archive could be
    // opened, so it is made here. A failure shows later, when the placeholders cannot be made.
    platform::CreateDirectory(platform::BoundedView(tempDir));

    platform::NameBytes bytes{};
    WideNameToBytes(bytes.data(), tempDir.data(), static_cast<std::int32_t>(bytes.size()));
    archive.SetOutputDir(bytes.data());
}

}  // namespace workspace
