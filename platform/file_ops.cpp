/*
 * Carries out file and directory operations on device paths by mapping each to a host path through
 * a DeviceNamespace, matching letter case, and making the system call on the result. Paths that
 * the operation cannot apply to are answered before any mapping. Failure is reported only as
 * false.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/device_path.h"
#include "platform/file_attributes.h"
#include "platform/host_entry.h"
#include "platform/path_components.h"
#include "platform/unique_fd.h"
#include "platform/workspace_folder.h"

namespace platform {
namespace {

std::string ResolvedHostPath(std::u16string_view devicePath, const DeviceNamespace& ns) {
    return ResolveHostPathNoCase(ns.HostPath(devicePath));
}

}  // namespace

bool DeleteFile(std::u16string_view devicePath) {
    return DeleteFile(devicePath, DeviceNamespace::Current());
}

bool DeleteFile(std::u16string_view devicePath, const DeviceNamespace& ns) {
    if (DevicePathEndsInDirectory(devicePath)) {
        return false;
    }
    const std::string host = ResolvedHostPath(devicePath, ns);
    const auto entry = ExamineHostPath(host);
    if (!entry) {
        return false;
    }
    // Checked here because unlink depends on write permission for the containing directory, not
    // for the file, and would remove a read-only file.
    if (RefusesFileDeletion(entry->attributes)) {
        return false;
    }
    return unlink(host.c_str()) == 0;
}

bool RemoveDirectory(std::u16string_view devicePath) {
    return RemoveDirectory(devicePath, DeviceNamespace::Current());
}

bool RemoveDirectory(std::u16string_view devicePath, const DeviceNamespace& ns) {
    if (DeviceComponents(devicePath).empty()) {
        return false;  // never the root
    }
    // rmdir itself refuses files, links and non-empty directories, so nothing is examined first.
    return rmdir(ResolvedHostPath(devicePath, ns).c_str()) == 0;
}

bool EmptyFile(std::u16string_view devicePath) {
    if (DevicePathEndsInDirectory(devicePath)) {
        return false;
    }
    const std::string host = ResolvedHostPath(devicePath, DeviceNamespace::Current());
    // O_NONBLOCK keeps a FIFO put in the file's place from blocking the open. A file of the
    // workspace is reached through the descriptor of the workspace's walk.
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    auto walked = OpenInWalkedWorkspace(host, kFlags);
    // A walked result is final even when its descriptor is invalid; the plain open runs only when
    // there is none.
    const UniqueFd fd = walked ? std::move(*walked) : UniqueFd(open(host.c_str(), kFlags));
    struct stat st {};
    // The type is checked on the open descriptor before cutting, so the file checked is the file
    // emptied, whatever happens to its name meanwhile.
    return fd.Valid() && fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) &&
           ftruncate(fd.Get(), 0) == 0;
}

bool CreateDirectory(std::u16string_view devicePath) {
    if (DeviceComponents(devicePath).empty()) {
        return true;  // the root always exists
    }
    const std::string host = ResolvedHostPath(devicePath, DeviceNamespace::Current());
    if (mkdir(host.c_str(), 0777) == 0) {
        return true;
    }
    struct stat st {};
    // EEXIST also arises for a file or a dangling link, so the type decides; stat follows links,
    // so a link to a directory counts. errno is tested before stat can overwrite it.
    return errno == EEXIST && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
