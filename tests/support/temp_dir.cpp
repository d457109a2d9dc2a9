/*
 * Makes a uniquely named directory, gives out host and device paths below it, and deletes the tree
 * when the object dies. The constructor asks TempRoot for the parent at that moment, so a change
 * of TMPDIR matters only to objects made later. It throws when the directory cannot be made, while
 * the destructor goes through RemoveTree, which passes over file system errors.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/device_path.h"
#include "tests/support/host_files.h"

namespace test_support {

std::filesystem::path TempRoot() {
    const char* env = std::getenv("TMPDIR");
    if (env != nullptr && *env != '\0') {
        const std::string_view root(env);
        // The cast matters where plain char is signed: 0xE4 would be -28 there, and so pass as
        // less than 0x80.
        if (std::all_of(root.begin(), root.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            return std::filesystem::path(root);
        }
    }
    return "/tmp";
}

void RemoveTree(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Tests may leave read-only files or folders behind; make them removable first, the top
    // folder before its contents so that they can be reached. A symbolic link is left alone:
    // changing its permissions would change those of what it points to, which may lie outside.
    if (!fs::is_symlink(path, ignored)) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The iterator does not follow links to folders. It opens a folder only on the increment after
    // visiting it, by when the loop body has made that folder readable.
    for (auto it = fs::recursive_directory_iterator(path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (!it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path, ignored);
}

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and the chosen name is
    // read back from it.
    std::string pattern = (TempRoot() / "dunmere-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory under " +
                                 TempRoot().string());
    }
    m_path = std::filesystem::canonical(pattern);
}

TempDir::~TempDir() {
    RemoveTree(m_path);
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
        // Keeps the low byte of each unit, which is exact for ASCII alone.
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

std::filesystem::path TempDir::WriteFile(std::string_view name, std::string_view content) const {
    // `name` has to be relative: joining an absolute path would replace the directory instead of
    // extending it.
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
