#pragma once

// The folders last chosen through "Other folder..." of the Extract-to dialog, newest first, at
// most three, kept in the registry as device paths under
// HKEY_CURRENT_USER\Software\Dunmere\Unzip\Recent Folders ("Folder1" the newest).

#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr std::size_t kRecentFolderCount = 3;
inline constexpr std::u16string_view kRecentFoldersKey =
    u"Software\\Dunmere\\Unzip\\Recent Folders";

// The folders kept; a missing or unreadable key gives none.
std::vector<std::u16string> LoadRecentFolders();
// Puts `folder` first (an earlier place of it goes), keeps three and saves them. False when the
// registry could not be written; the folders are then as before.
bool RememberRecentFolder(std::u16string_view folder);

}  // namespace shell
