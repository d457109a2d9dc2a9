#include "platform/workspace_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/directory_handle.h"
#include "platform/host_folder.h"
#include "platform/path_components.h"
#include "platform/settings.h"
#include "platform/user_account.h"

namespace platform {
namespace {

constexpr std::string_view kProgramFolder = "dunmere-unzip";
constexpr std::string_view kDefaultWorkspace = "Temp";

struct WorkspaceChoice {
    std::mutex mutex;
    std::string name{kDefaultWorkspace};
    // The workspace as the last walk reached it, for every later open of its host path: the
    // folder, or none when the walk refused it. Unset before any walk.
    std::optional<std::string> walkedHostPath;
    std::optional<DirectoryHandle> walked;

    std::string Name() {
        std::lock_guard lock(mutex);
        return name;
    }
};

WorkspaceChoice& Choice() {
    static WorkspaceChoice instance;
    return instance;
}

std::string CacheHome() {
    if (const auto cache = Setting("XDG_CACHE_HOME"); cache && cache->starts_with('/')) {
        return NormalizedHostPath(*cache);
    }
    return JoinHostPath(NormalizedHostPath(HomeDirectory()), ".cache");
}

// Why the folder `hostPath` is no private folder of this user, from what fstat says of it.
std::optional<std::string> NotPrivate(const std::string& hostPath, const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) {
        return hostPath + " is not a directory";
    }
    if (st.st_uid != geteuid()) {
        return hostPath + " belongs to user " + std::to_string(st.st_uid) + ", not to user " +
               std::to_string(geteuid());
    }
    if ((st.st_mode & 07077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return hostPath + " can be reached by other users (mode " + mode + "; it should be 0700)";
    }
    return std::nullopt;
}

// One private step of the walk: the folder `name` of `parent`, made 0700 first when `make` and
// missing, opened with O_NOFOLLOW | O_DIRECTORY and examined on its descriptor.
std::optional<std::string> PrivateStep(const DirectoryHandle& parent, const std::string& name,
                                       bool make, std::optional<DirectoryHandle>& folder) {
    const std::string hostPath = JoinHostPath(parent.HostPath(), name);
    if (make) {
        parent.MakeDirectory(name, 0700);
    }
    folder = parent.OpenSubdirectory(name);
    if (!folder) {
        const int error = errno;
        struct stat st {};
        if (parent.StatEntry(name, st) && S_ISLNK(st.st_mode)) {
            return hostPath + " is a symbolic link";
        }
        if (error == ENOTDIR) {
            return hostPath + " is not a directory";
        }
        return hostPath + ": " + std::strerror(error);
    }
    struct stat st {};
    if (!folder->Stat(st)) {
        return hostPath + ": " + std::strerror(errno);
    }
    if (auto refusal = NotPrivate(hostPath, st)) {
        folder.reset();
        return refusal;
    }
    return std::nullopt;
}

// The walk to the workspace `name`: the cache home as any output folder is reached
// (host_folder.h), then the private folder and the workspace strictly, each a real directory
// of the user's that nobody else may reach.
std::optional<std::string> WalkToWorkspace(const std::string& name, bool make,
                                           std::optional<DirectoryHandle>& workspace) {
    const HostFolder cache = HostFolder::Open(CacheHome());
    if (!cache.IsOpen()) {
        return cache.Failure();
    }
    std::optional<DirectoryHandle> program;
    if (auto refusal = PrivateStep(cache.Directory(), std::string(kProgramFolder), make, program)) {
        return refusal;
    }
    return PrivateStep(*program, name, make, workspace);
}

// mkdir -p with mode 0700 for what is made; existing folders are left as they are.
void MakeFolders(const std::string& hostPath) {
    std::string current = "/";
    for (const std::string_view component : HostComponents(hostPath)) {
        current = JoinHostPath(std::move(current), component);
        if (mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
            return;  // the examination that follows says why
        }
    }
}

}  // namespace

std::u16string WorkspaceDevicePath(std::u16string_view programPath) {
    const std::size_t slash = programPath.rfind(u'\\');
    if (slash == std::u16string_view::npos) {
        return {};
    }
    std::u16string path(programPath.substr(0, slash + 1));
    path.append(u"Temp");
    return path;
}

std::string PrivateCacheFolder() {
    return JoinHostPath(CacheHome(), kProgramFolder);
}

std::string WorkspaceHostPath() {
    auto& choice = Choice();
    std::lock_guard lock(choice.mutex);
    return JoinHostPath(PrivateCacheFolder(), choice.name);
}

void UseWorkspaceFolder(std::string_view name) {
    auto& choice = Choice();
    std::lock_guard lock(choice.mutex);
    choice.name.assign(name.empty() ? kDefaultWorkspace : name);
    // Another folder is walked to anew.
    choice.walkedHostPath.reset();
    choice.walked.reset();
}

UniqueFd ClaimWorkspace() {
    // The lock file sits in the private folder only once that folder is known to be private, and
    // is reached as the workspace is: from the cache home by descriptors, then opened in the
    // descriptor of the private folder that was examined, so a folder swapped for a link on the
    // way never leads the claim elsewhere.
    MakeFolders(CacheHome());
    UniqueFd lock;
    const HostFolder cache = HostFolder::Open(CacheHome());
    std::optional<DirectoryHandle> program;
    if (cache.IsOpen() &&
        !PrivateStep(cache.Directory(), std::string(kProgramFolder), /*make=*/true, program)) {
        lock = program->OpenEntry(std::string(kDefaultWorkspace) + ".lock", O_RDWR | O_CREAT, 0600);
    }
    if (lock.Valid() && flock(lock.Get(), LOCK_EX | LOCK_NB) == 0) {
        UseWorkspaceFolder(kDefaultWorkspace);
        return lock;
    }
    UseWorkspaceFolder(std::string(kDefaultWorkspace) + "-" + std::to_string(getpid()));
    return {};
}

std::optional<std::string> WorkspaceRefusal() {
    std::optional<DirectoryHandle> workspace;
    return WalkToWorkspace(Choice().Name(), /*make=*/false, workspace);
}

std::optional<std::string> PrepareWorkspace() {
    // The folders above the cache home are made by path; from the cache home on, each folder is
    // reached from the one before, so a link there never leads the workspace's creation or any
    // later step elsewhere.
    MakeFolders(CacheHome());
    auto& choice = Choice();
    const std::string name = choice.Name();
    std::optional<DirectoryHandle> workspace;
    auto refusal = WalkToWorkspace(name, /*make=*/true, workspace);
    std::lock_guard lock(choice.mutex);
    choice.walkedHostPath = JoinHostPath(PrivateCacheFolder(), name);
    choice.walked = std::move(workspace);
    return refusal;
}

bool OpensAsWalkedWorkspace(const std::string& hostPath, std::optional<DirectoryHandle>& folder) {
    auto& choice = Choice();
    std::lock_guard lock(choice.mutex);
    if (!choice.walkedHostPath || hostPath != *choice.walkedHostPath) {
        return false;
    }
    folder = choice.walked ? choice.walked->Duplicate() : std::nullopt;
    return true;
}

std::optional<UniqueFd> OpenInWalkedWorkspace(const std::string& hostPath, int flags) {
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return std::nullopt;
    }
    std::optional<DirectoryHandle> folder;
    if (!OpensAsWalkedWorkspace(hostPath.substr(0, slash), folder)) {
        return std::nullopt;
    }
    return folder ? folder->OpenEntry(hostPath.substr(slash + 1), flags) : UniqueFd();
}

}  // namespace platform
