/*
 * Gives tests a folder of their own on the real file system and small helpers to fill and inspect
 * it. The constructor makes the folder, the members create entries below it by relative name, and
 * the destructor removes the tree. The free functions take full host paths, such as those that
 * WriteFile and MakeDir return.
 */
#pragma once

// A fresh host folder under the system's temporary directory, removed with everything in it
// (read-only entries included) when the object goes.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform_test {

class TempDir {
  public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; used as it is, it would put the folder in the root
        // directory.
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/dunmere-platform-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer that ends in
        // NUL.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        // Makes the path absolute and free of links, even where TMPDIR is relative or leads
        // through a link.
        m_path = std::filesystem::canonical(buffer.data()).string();
    }
    ~TempDir() {
        // The error_code overloads keep file system errors from being thrown out of a destructor,
        // which would end the program.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // permissions() follows links, so a link is skipped to leave its target alone. A
            // directory gets its owner rights here before increment() descends into it; without
            // them its entries could not be listed or removed.
            if (!it->is_symlink(ec)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
            }
        }
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(std::string_view name) const { return m_path + "/" + std::string(name); }

    // Writes `content` to the file `name` below the folder and returns its host path.
    std::string WriteFile(std::string_view name, std::string_view content) const {
        const std::string path = *this / name;
        // Lets `name` hold subfolders, as in "a/b.txt"; folders already there are no error.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + path);
        }
        return path;
    }
    std::string MakeDir(std::string_view name) const {
        const std::string path = *this / name;
        std::filesystem::create_directories(path);
        return path;
    }

  private:
    std::string m_path;
};

// A file that cannot be opened reads as an empty string, just as an empty file does; Exists tells
// the two apart.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat does not follow links, so a link whose target is gone still exists.
inline bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The names in a host folder, sorted by bytes.
inline std::vector<std::string> HostNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    // Directory order is unspecified; sorting lets a test compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform_test
