#include "platform/host_entry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/ascii_fold.h"
#include "platform/file_attributes.h"
#include "platform/path_components.h"
#include "platform/unique_dir.h"

namespace platform {
namespace {

std::optional<HostEntry> Examine(int dirFd, const char* path, std::string_view name) {
    struct stat own {};
    if (fstatat(dirFd, path, &own, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    HostEntry entry;
    struct stat target = own;
    bool isDirectory = S_ISDIR(own.st_mode);
    bool sizeKnown = S_ISREG(own.st_mode);
    if (S_ISLNK(own.st_mode)) {
        entry.attributes |= kAttrReparsePoint;
        if (fstatat(dirFd, path, &target, 0) == 0) {
            isDirectory = S_ISDIR(target.st_mode);
            sizeKnown = S_ISREG(target.st_mode);
        } else {
            target = own;  // a dangling link is a file of no size
            sizeKnown = false;
        }
    }
    entry.attributes |= isDirectory ? kAttrDirectory : kAttrArchive;
    if ((target.st_mode & S_IWUSR) == 0 && !S_ISLNK(target.st_mode)) {
        entry.attributes |= kAttrReadOnly;
    }
    if (!name.empty() && name.front() == '.') {
        entry.attributes |= kAttrHidden;
    }
    entry.size = sizeKnown ? static_cast<std::uint64_t>(target.st_size) : 0;
    entry.lastWriteTime = SystemTimeFromUnix(target.st_mtim.tv_sec, target.st_mtim.tv_nsec);
    return entry;
}

}  // namespace

std::optional<HostEntry> ExamineHostEntry(int dirFd, const std::string& name) {
    return Examine(dirFd, name.c_str(), name);
}

std::optional<HostEntry> ExamineHostPath(const std::string& hostPath) {
    const auto components = HostComponents(hostPath);
    const std::string_view name = components.empty() ? std::string_view() : components.back();
    return Examine(AT_FDCWD, hostPath.c_str(), name);
}

std::string ResolveHostPathNoCase(const std::string& hostPath) {
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) == 0) {
        return hostPath;
    }
    const auto components = HostComponents(hostPath);
    std::string current = "/";
    for (std::size_t i = 0; i < components.size(); ++i) {
        std::string candidate = JoinHostPath(current, components[i]);
        if (lstat(candidate.c_str(), &st) == 0) {
            current = std::move(candidate);
            continue;
        }
        std::string best;
        bool found = false;
        if (UniqueDir dir = OpenHostDirectory(current)) {
            while (const dirent* e = readdir(dir.get())) {
                const std::string_view name(e->d_name);
                if (name == "." || name == "..") {
                    continue;
                }
                if (EqualsNoCaseAscii(name, components[i]) &&
                    (!found || HostNameLess(name, best))) {
                    best.assign(name);
                    found = true;
                }
            }
        }
        if (!found) {
            // Nothing matches: keep the rest as written, so the result names nothing too.
            for (std::size_t j = i; j < components.size(); ++j) {
                current = JoinHostPath(std::move(current), components[j]);
            }
            return current;
        }
        current = JoinHostPath(std::move(current), best);
    }
    return current;
}

}  // namespace platform
