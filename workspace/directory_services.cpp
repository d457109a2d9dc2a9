#include "workspace/directory_services.h"

namespace workspace {

std::vector<platform::FindData> PlatformDirectoryServices::FindAll(std::u16string_view pattern) {
    return m_ops.FindAll(pattern);
}

bool PlatformDirectoryServices::DeleteFile(std::u16string_view path) {
    return m_ops.DeleteFile(path);
}

bool PlatformDirectoryServices::RemoveDirectory(std::u16string_view path) {
    return m_ops.RemoveDirectory(path);
}

}  // namespace workspace
