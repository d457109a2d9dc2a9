#pragma once

// Reading, writing and listing host files in tests, with no device paths in between.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The bytes of a file; throws when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

// Writes `bytes` to `path` (created or truncated); throws when that fails.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// Whether anything has the name `path`, a dangling symbolic link included.
bool Exists(const std::filesystem::path& path);

// The names in a host folder, sorted by bytes.
std::vector<std::string> HostNames(const std::filesystem::path& dir);

}  // namespace test_support
