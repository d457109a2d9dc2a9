#include "platform/workspace_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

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

// Why the folder `hostPath` is no private folder of this user, or none when it is one.
std::optional<std::string> NotPrivate(const std::string& hostPath) {
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) != 0) {
        return hostPath + ": " + std::strerror(errno);
    }
    if (S_ISLNK(st.st_mode)) {
        return hostPath + " is a symbolic link";
    }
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
}

UniqueFd ClaimWorkspace() {
    // The lock file sits in the private folder only once that folder is known to be private: a
    // link there must not lead the claim elsewhere.
    const std::string cache = PrivateCacheFolder();
    MakeFolders(cache);
    UniqueFd lock;
    if (!NotPrivate(cache)) {
        const std::string lockPath = JoinHostPath(cache, std::string(kDefaultWorkspace) + ".lock");
        lock = UniqueFd(open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    }
    if (lock.Valid() && flock(lock.Get(), LOCK_EX | LOCK_NB) == 0) {
        UseWorkspaceFolder(kDefaultWorkspace);
        return lock;
    }
    UseWorkspaceFolder(std::string(kDefaultWorkspace) + "-" + std::to_string(getpid()));
    return {};
}

std::optional<std::string> WorkspaceRefusal() {
    if (auto refusal = NotPrivate(PrivateCacheFolder())) {
        return refusal;
    }
    return NotPrivate(WorkspaceHostPath());
}

std::optional<std::string> PrepareWorkspace() {
    // The cache folder is examined before anything is made in it: a link there must not lead
    // the workspace's creation elsewhere.
    const std::string cache = PrivateCacheFolder();
    MakeFolders(cache);
    if (auto refusal = NotPrivate(cache)) {
        return refusal;
    }
    const std::string workspace = WorkspaceHostPath();
    mkdir(workspace.c_str(), 0700);
    return NotPrivate(workspace);
}

}  // namespace platform
