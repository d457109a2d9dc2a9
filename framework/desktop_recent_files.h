#pragma once

// The desktop's own list of recently used files, the one its file manager and file dialogs show:
// the freedesktop "recently-used.xbel" in $XDG_DATA_HOME (else ~/.local/share). An archive the
// program opens is added to it as the desktop's programs add theirs: the file's URI, its MIME
// type and the program that used it, with the times it was added, changed and last visited.

#include <string>
#include <string_view>

namespace framework {

// Adds the file at `hostPath` to the list, or brings its entry up to date (visited now, used once
// more) when the list has it; `appName` names the program, which runs again as `appName %u`.
// The list is read and written again whole, every other entry kept as it was, and the new list
// replaces the old only once it is complete. A list that cannot be read is left as it is, and so
// is a path that names no regular file. False when nothing was written.
bool AddToDesktopRecentFiles(const std::string& hostPath, std::string_view appName);

// The file of the list: $XDG_DATA_HOME/recently-used.xbel, else ~/.local/share/recently-used.xbel.
std::string DesktopRecentFilesPath();

}  // namespace framework
