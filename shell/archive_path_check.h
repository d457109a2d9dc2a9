#pragma once

// An archive handed to the program from outside (its command line, a drop, a second start) is
// opened whatever it names, so that the open flow shows its own boxes; a path that names no file
// is also said on standard error, where the person who typed it looks.

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Why host path `path` names no file to open ("no such file", "is a folder, not a file"); empty
// when it names a regular file (a link to one counts).
std::string WhyNotAFile(std::string_view path);

// The lines standard error gets for the archives `hostPaths` handed over at once: one archive
// opens at a time, so those after the first are ignored; and why the first names no file, if it
// names none. Empty when there is nothing to say.
std::string HandedArchiveNotes(const std::vector<std::string>& hostPaths);

}  // namespace shell
