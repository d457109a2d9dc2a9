#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/device_path.h"
#include "tests/support/host_files.h"

namespace test_support {
namespace {

std::string TempRoot() {
    const char* env = std::getenv("TMPDIR");
    if (env != nullptr && *env != '\0') {
        const std::string_view root(env);
        if (std::all_of(root.begin(), root.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            return std::string(root);
        }
    }
    return "/tmp";
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = TempRoot() + "/dunmere-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory under " + TempRoot());
    }
    m_path = std::filesystem::canonical(pattern);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only files or folders behind; make them removable first. A symbolic
    // link is left alone: changing its permissions would change those of what it points to,
    // which may lie outside the directory.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (!it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::u16string TempDir::DevicePath() const {
    return platform::DevicePathFromHost(m_path.string());
}

std::u16string TempDir::DevicePath(std::string_view name) const {
    return platform::DevicePathFromHost((m_path / name).string());
}

std::string TempDir::DeviceBytes() const {
    const std::u16string wide = DevicePath();
    std::string bytes;
    bytes.reserve(wide.size());
    for (char16_t c : wide) {
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

std::filesystem::path TempDir::WriteFile(std::string_view name, std::string_view content) const {
    const std::filesystem::path path = *this / name;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, content);
    return path;
}

std::filesystem::path TempDir::MakeDir(std::string_view name) const {
    const std::filesystem::path path = *this / name;
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace test_support
