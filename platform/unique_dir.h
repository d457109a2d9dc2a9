#pragma once

// Owner of one open directory stream.

#include <dirent.h>

#include <memory>
#include <string>

namespace platform {

struct DirCloser {
    void operator()(DIR* dir) const noexcept { closedir(dir); }
};

using UniqueDir = std::unique_ptr<DIR, DirCloser>;

inline UniqueDir OpenHostDirectory(const std::string& hostPath) {
    return UniqueDir(opendir(hostPath.c_str()));
}

}  // namespace platform
