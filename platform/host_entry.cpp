/*
 * Turns what the host reports about one entry into the attributes, size and time of a HostEntry,
 * and finds a host path whatever its letter case. The examining functions all end in one routine,
 * which reads the entry itself first and then, for a link, its target. Resolving letter case is
 * separate: it walks down from the root and reads a directory only where the exact spelling is
 * absent.
 */
#include "platform/host_entry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/ascii_fold.h"
#include "platform/file_attributes.h"
#include "platform/output_calls.h"
#include "platform/path_components.h"
#include "platform/unique_dir.h"

namespace platform {
namespace {

std::optional<HostEntry> Examine(int dirFd, const char* path, std::string_view name,
                                 HostFileFacts* facts) {
    // statx costs what fstatat does and also tells whether the file is pinned.
    struct statx own {};
    if (sys::statx(dirFd, path, AT_SYMLINK_NOFOLLOW,
                   STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_UID | STATX_MTIME | STATX_SIZE,
                   &own) != 0) {
        return std::nullopt;
    }
    HostEntry entry;
    mode_t mode = own.stx_mode;
    std::uint64_t size = own.stx_size;
    statx_timestamp modified = own.stx_mtime;
    bool isDirectory = S_ISDIR(own.stx_mode);
    bool sizeKnown = S_ISREG(own.stx_mode);
    // A link keeps its reparse flag but takes kind, mode, size and time from its target, so a link
    // to a folder carries the directory flag too.
    if (S_ISLNK(own.stx_mode)) {
        entry.attributes |= kAttrReparsePoint;
        struct stat target {};
        if (sys::fstatat(dirFd, path, &target, 0) == 0) {
            isDirectory = S_ISDIR(target.st_mode);
            sizeKnown = S_ISREG(target.st_mode);
            mode = target.st_mode;
            size = static_cast<std::uint64_t>(target.st_size);
            modified = {target.st_mtim.tv_sec, static_cast<std::uint32_t>(target.st_mtim.tv_nsec),
                        0};
        } else {
            sizeKnown = false;  // a dangling link is a file of no size
        }
    }
    entry.attributes |= isDirectory ? kAttrDirectory : kAttrArchive;
    // Only the owner's write bit counts: 0444 is read-only, 0644 is not. The mode is still a
    // link's own only when the target could not be read, and then it says nothing about writing.
    if ((mode & S_IWUSR) == 0 && !S_ISLNK(mode)) {
        entry.attributes |= kAttrReadOnly;
    }
    if (!name.empty() && name.front() == '.') {
        entry.attributes |= kAttrHidden;
    }
    entry.size = sizeKnown ? size : 0;
    entry.lastWriteTime = SystemTimeFromUnix(modified.tv_sec, modified.tv_nsec);
    // The facts describe the entry itself, never a link's target: a link to a regular file has
    // regular false.
    if (facts != nullptr) {
        facts->regular = S_ISREG(own.stx_mode);
        facts->permissions = own.stx_mode & 07777;
        facts->links = own.stx_nlink;
        facts->owner = own.stx_uid;
        facts->pinned = IsPinned(own.stx_attributes_mask, own.stx_attributes);
    }
    return entry;
}

}  // namespace

// Unknown counts as pinned: unless the mask reports both flags as supported, the result is true
// even when attributes is 0.
bool IsPinned(std::uint64_t attributesMask, std::uint64_t attributes) {
    constexpr std::uint64_t kPinning = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    return (attributesMask & kPinning) != kPinning || (attributes & kPinning) != 0;
}

std::optional<HostEntry> ExamineHostEntry(int dirFd, const std::string& name) {
    return Examine(dirFd, name.c_str(), name, nullptr);
}

std::optional<HostEntry> ExamineHostEntry(int dirFd, const std::string& name,
                                          HostFileFacts& facts) {
    return Examine(dirFd, name.c_str(), name, &facts);
}

std::optional<HostEntry> ExamineHostPath(const std::string& hostPath) {
    const auto components = HostComponents(hostPath);
    const std::string_view name = components.empty() ? std::string_view() : components.back();
    return Examine(AT_FDCWD, hostPath.c_str(), name, nullptr);
}

std::string ResolveHostPathNoCase(const std::string& hostPath) {
    struct stat st {};
    // lstat does not follow a final link, so a dangling link counts as present under its exact
    // name.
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
                // Several entries may fold alike, and readdir gives them in no fixed order. Taking
                // the least by HostNameLess makes the choice repeatable.
                if (EqualsNoCaseAscii(name, components[i]) &&
                    (!found || HostNameLess(name, best))) {
                    best.assign(name);
                    found = true;
                }
            }
        }
        // A directory that could not be opened ends here too, just like one without a match.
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
