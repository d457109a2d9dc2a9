/*
 * Walks an absolute path to a directory descriptor, expanding symbolic links itself instead of
 * leaving them to the kernel. A queue holds the components still to be walked, and the loop moves
 * the open descriptor and its textual path forward together. A link puts its target's components
 * back at the front of the queue, so they meet the same checks as the rest. A failure ends the
 * walk with a folder that carries the reason.
 */
#include "platform/host_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "platform/device_path.h"
#include "platform/failure_trace.h"
#include "platform/host_entry.h"
#include "platform/path_components.h"

namespace platform {
namespace {

// As many links as the kernel follows in one path walk.
constexpr int kMaxLinks = 40;

UniqueFd OpenStep(int at, const char* name) {
    int fd = -1;
    do {
        fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
}

// The components of `path` at '/', empty ones and "." dropped; ".." is kept, to be walked.
void PushComponents(std::string_view path, std::deque<std::string>& todo) {
    std::vector<std::string> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    // Inserted as one block to keep their order: with c still to walk, the link target ../x makes
    // the queue .., x, c.
    todo.insert(todo.begin(), parts.begin(), parts.end());
}

// Cutting the text suffices because the walked path has its links already resolved: /a/b gives /a,
// while /a and / both give /, as .. at the root stays there.
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

}  // namespace

HostFolder HostFolder::Open(std::string_view hostPath) {
    const std::string asked(hostPath);
    const auto refuse = [&](std::string why) {
        return HostFolder(std::nullopt, asked, std::move(why));
    };
    if (!hostPath.starts_with('/')) {
        return refuse("cannot open the folder " + asked + ": not an absolute path");
    }
    UniqueFd current = OpenStep(AT_FDCWD, "/");
    std::string walked = "/";
    std::deque<std::string> todo;
    PushComponents(hostPath, todo);
    int links = 0;
    while (current.Valid() && !todo.empty()) {
        const std::string name = std::move(todo.front());
        todo.pop_front();
        UniqueFd next = OpenStep(current.Get(), name.c_str());
        if (next.Valid()) {
            current = std::move(next);
            walked = name == ".." ? ParentOf(walked) : JoinHostPath(walked, name);
            continue;
        }
        // Saved at once, since fstatat may overwrite errno and the refusal must report why the
        // open failed.
        const int error = errno;
        struct stat st {};
        // O_NOFOLLOW with O_DIRECTORY can report a link as ELOOP or ENOTDIR, and a plain file
        // gives ENOTDIR too, so only the entry's own mode tells them apart.
        if ((error != ELOOP && error != ENOTDIR) ||
            ::fstatat(current.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(st.st_mode)) {
            return refuse(
                ErrnoCause("cannot open the folder " + JoinHostPath(walked, name), error));
        }
        // A link of another user's in the way could send the files anywhere she likes.
        if (st.st_uid != ::geteuid() && st.st_uid != 0) {
            return refuse("cannot open the folder " + asked + ": " + JoinHostPath(walked, name) +
                          " is a link of user " + std::to_string(st.st_uid));
        }
        // The spare byte reveals truncation: a result that fills the buffer may be cut and is
        // refused below. Some links, such as those in /proc, report size 0 and get room for 4096
        // bytes.
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t length =
            ::readlinkat(current.Get(), name.c_str(), target.data(), target.size());
        // The count spans the whole walk, so links that form a cycle end at the 41st.
        if (++links > kMaxLinks || length <= 0 ||
            static_cast<std::size_t>(length) >= target.size()) {
            return refuse(ErrnoCause("cannot open the folder " + asked, ELOOP));
        }
        target.resize(static_cast<std::size_t>(length));
        // A relative target needs no reset, because current is still the directory that holds the
        // link.
        if (target.starts_with('/')) {
            current = OpenStep(AT_FDCWD, "/");
            walked = "/";
        }
        PushComponents(target, todo);
    }
    if (!current.Valid()) {
        return refuse(ErrnoCause("cannot open the folder /", errno));
    }
    return HostFolder(DirectoryHandle(std::move(current), walked), walked, {});
}

HostFolder HostFolder::OpenDevice(std::u16string_view devicePath) {
    // A component without a match stays as written, so the walk then fails on it and the result
    // carries that reason.
    return Open(ResolveHostPathNoCase(HostPathFromDevice(devicePath)));
}

}  // namespace platform
