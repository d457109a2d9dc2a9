/*
 * Both functions only compose text and print nothing; an empty string means there is nothing to
 * report. HandedArchiveNotes passes just the first path to WhyNotAFile, so the ignored ones are
 * named but not examined.
 */
#include "shell/archive_path_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/host_entry.h"
#include "platform/path_components.h"

namespace shell {

std::string WhyNotAFile(std::string_view path) {
    // Names match without regard to letter case, as the open that follows finds them.
    const std::string terminated =
        platform::ResolveHostPathNoCase(platform::NormalizedHostPath(path));
    struct stat status {};
    // stat follows links, so a link whose target is gone ends as "no such file".
    if (::stat(terminated.c_str(), &status) != 0) {
        // ENOTDIR means a middle part of the path is no folder, as in a.zip/b.
        return errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return "is a folder, not a file";
    }
    if (!S_ISREG(status.st_mode)) {
        return "is not a regular file";
    }
    return {};
}

std::string HandedArchiveNotes(const std::vector<std::string>& hostPaths) {
    if (hostPaths.empty()) {
        return {};
    }
    const std::string& first = hostPaths.front();
    std::string notes;
    if (hostPaths.size() > 1) {
        std::string ignored;
        for (std::size_t i = 1; i < hostPaths.size(); ++i) {
            // For paths a, b, c the loop adds "b", then " c", giving "b c".
            ignored += (i > 1 ? " " : "") + hostPaths[i];
        }
        notes += "dunmere-unzip: one archive opens at a time; opening " + first + ", ignoring " +
                 ignored + "\n";
    }
    if (const std::string why = WhyNotAFile(first); !why.empty()) {
        notes += "dunmere-unzip: " + first + ": " + why + "\n";
    }
    return notes;
}

}  // namespace shell
