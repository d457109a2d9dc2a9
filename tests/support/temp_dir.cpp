#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/device_path.h"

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
    m_path = std::filesystem::path(pattern).lexically_normal();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only files or folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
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

}  // namespace test_support
