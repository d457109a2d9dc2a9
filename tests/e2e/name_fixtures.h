#pragma once

// The fixtures of the scripts about names: archives whose names are GBK, Big5 or UTF-8 bytes,
// and folders to extract into whose names only some code pages hold.

#include <filesystem>

namespace e2e_fixtures {

// names_gbk.zip, names_long.zip, names_big5.zip, names_utf8.zip, names_ascii.zip and the
// name_devices/ folder (see README.md).
void WriteNameFixtures(const std::filesystem::path& dir);

}  // namespace e2e_fixtures
