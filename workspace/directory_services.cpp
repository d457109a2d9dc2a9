#include "workspace/directory_services.h"

#include "platform/file_ops.h"

namespace workspace {

std::vector<platform::FindData> PlatformDirectoryServices::FindAll(std::u16string_view pattern) {
    return platform::FindAll(pattern);
}

bool PlatformDirectoryServices::DeleteFile(std::u16string_view path) {
    return platform::DeleteFile(path);
}

bool PlatformDirectoryServices::RemoveDirectory(std::u16string_view path) {
    return platform::RemoveDirectory(path);
}

}  // namespace workspace
