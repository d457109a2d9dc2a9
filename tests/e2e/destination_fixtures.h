#pragma once

// The fixtures of the scripts that put files where the person wants them and hand them to the
// desktop: archives to test, to extract over existing files and with their folders, and
// destination folders outside the documents folder.

#include <filesystem>

namespace e2e_fixtures {

// tested.zip, damaged.zip, replace.zip, tree.zip and the dest/ folder (see README.md).
void WriteDestinationFixtures(const std::filesystem::path& dir);

}  // namespace e2e_fixtures
