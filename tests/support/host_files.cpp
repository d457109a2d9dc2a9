/*
 * Byte-exact host file access for tests: reads and writes use binary streams and report failure as
 * std::runtime_error carrying the path.
 */
#include "tests/support/host_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so an error that shows only then, such as a full disk,
    // is still seen by the check below.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

bool Exists(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> HostNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    // Iteration order is unspecified, hence the sort; a missing folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace test_support
