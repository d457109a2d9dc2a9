#pragma once

// The fixtures of the scripts that run the viewer's commands and dialogs: archives to view,
// extract and inspect, and a small device of folders and cards to extract into.

#include <filesystem>

namespace e2e_fixtures {

// texts.zip, big5_comment.zip, partial.zip, encrypted.zip, damaged_encrypted.zip, large.zip and
// the devices/ folder (see README.md).
void WriteViewerFixtures(const std::filesystem::path& dir);

}  // namespace e2e_fixtures
