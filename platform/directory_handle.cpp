#include "platform/directory_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/ascii_fold.h"
#include "platform/file_attributes.h"
#include "platform/output_calls.h"
#include "platform/path_components.h"
#include "platform/stored_host_name.h"
#include "platform/workspace_folder.h"

namespace platform {
namespace {

template <typename Call>
int RetryOnInterrupt(Call call) {
    int result = 0;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

std::optional<DirectoryHandle> DirectoryHandle::Open(const std::string& hostPath) {
    if (std::optional<DirectoryHandle> walked; OpensAsWalkedWorkspace(hostPath, walked)) {
        return walked;
    }
    UniqueFd fd(RetryOnInterrupt(
        [&] { return sys::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    return DirectoryHandle(std::move(fd), hostPath);
}

std::optional<DirectoryHandle> DirectoryHandle::OpenNoFollow(const std::string& hostPath) {
    if (std::optional<DirectoryHandle> walked; OpensAsWalkedWorkspace(hostPath, walked)) {
        return walked;
    }
    UniqueFd fd(RetryOnInterrupt([&] {
        return sys::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    return DirectoryHandle(std::move(fd), hostPath);
}

std::optional<DirectoryHandle> DirectoryHandle::OpenSubdirectory(const std::string& name) const {
    UniqueFd fd(RetryOnInterrupt([&] {
        return sys::openat(m_fd.Get(), name.c_str(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    return DirectoryHandle(std::move(fd), JoinHostPath(m_hostPath, name));
}

bool DirectoryHandle::MakeSubdirectory(const std::string& name) const {
    return sys::mkdirat(m_fd.Get(), name.c_str(), 0777) == 0 || errno == EEXIST;
}

std::optional<HostEntry> DirectoryHandle::Examine(const std::string& name) const {
    return ExamineHostEntry(m_fd.Get(), name);
}

std::optional<HostEntry> DirectoryHandle::Examine(const std::string& name,
                                                  HostFileFacts& facts) const {
    return ExamineHostEntry(m_fd.Get(), name, facts);
}

std::optional<std::u16string> DirectoryHandle::RecordedName(const std::string& name) const {
    return RecordedDeviceName(m_fd.Get(), name);
}

DirectoryHandle::Outcome DirectoryHandle::DeleteFile(const std::string& name) const {
    const auto entry = Examine(name);
    if (!entry) {
        return errno == ENOENT ? Outcome::Missing : Outcome::Refused;
    }
    if (RefusesFileDeletion(entry->attributes)) {
        return Outcome::Refused;
    }
    return sys::unlinkat(m_fd.Get(), name.c_str(), 0) == 0 ? Outcome::Done : Outcome::Refused;
}

DirectoryHandle::Outcome DirectoryHandle::DeleteExamined(const std::string& name,
                                                         std::uint32_t attributes) const {
    if (RefusesFileDeletion(attributes)) {
        return Outcome::Refused;
    }
    if (sys::unlinkat(m_fd.Get(), name.c_str(), 0) == 0) {
        return Outcome::Done;
    }
    // A name gone since it was listed is missing, as examining it now would find; anything
    // else in its place (a directory: EISDIR) is refused.
    return errno == ENOENT ? Outcome::Missing : Outcome::Refused;
}

DirectoryHandle::Outcome DirectoryHandle::RemoveDirectory(const std::string& name) const {
    if (sys::unlinkat(m_fd.Get(), name.c_str(), AT_REMOVEDIR) == 0) {
        return Outcome::Done;
    }
    return errno == ENOENT ? Outcome::Missing : Outcome::Refused;
}

UniqueFd DirectoryHandle::CreateFile(const std::string& name) const {
    // Never through a link: one planted under the entry's name would send the content to
    // wherever it points, outside the folder. O_NONBLOCK keeps a FIFO without a reader from
    // blocking the open; a FIFO with one is refused below.
    const auto openName = [&](int extra) {
        return UniqueFd(RetryOnInterrupt([&] {
            return sys::openat(m_fd.Get(), name.c_str(),
                               O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | extra,
                               kCreatedPermissions);
        }));
    };
    // Most names are new: a file made exclusively is a regular file of ours, which needs no
    // examination. Anything in the way, and any failure, takes the truncating open, whose
    // result (and errno) stays what it always was.
    UniqueFd fd = openName(O_EXCL);
    if (fd.Valid()) {
        return fd;
    }
    fd = openName(O_TRUNC);
    if (!fd.Valid() && errno == ELOOP) {
        // A link of that name is replaced by the file, as an existing file is truncated. The
        // new file is made exclusively, so a link planted again meanwhile fails the creation.
        if (sys::unlinkat(m_fd.Get(), name.c_str(), 0) != 0) {
            return UniqueFd();
        }
        fd = openName(O_EXCL);
    }
    if (!fd.Valid()) {
        return fd;
    }
    struct stat st {};
    if (sys::fstat(fd.Get(), &st) != 0 || S_ISFIFO(st.st_mode)) {
        return UniqueFd();
    }
    if (S_ISREG(st.st_mode)) {
        // O_NONBLOCK changes nothing for a regular file; two system calls a file saved.
        return fd;
    }
    const int flags = sys::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || sys::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return UniqueFd();
    }
    return fd;
}

bool DirectoryHandle::MakeEmptyFile(const std::string& name) const {
    return RetryOnInterrupt([&] {
               return sys::mknodat(m_fd.Get(), name.c_str(), S_IFREG | kCreatedPermissions, 0);
           }) == 0;
}

std::optional<std::string> DirectoryHandle::FindNoCase(const std::string& name) const {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (const auto names = MemoryNames()) {
        std::optional<std::string> best;
        for (const std::string& candidate : *names) {
            if (EqualsNoCaseAscii(candidate, name) && (!best || HostNameLess(candidate, *best))) {
                best = candidate;
            }
        }
        return best;
    }
#endif
    UniqueDir entries = Entries();
    if (!entries) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* e = readdir(entries.get())) {
        const std::string_view candidate(e->d_name);
        if (candidate == "." || candidate == "..") {
            continue;
        }
        if (EqualsNoCaseAscii(candidate, name) && (!best || HostNameLess(candidate, *best))) {
            best.emplace(candidate);
        }
    }
    return best;
}

UniqueFd DirectoryHandle::CreateUnnamedFile() const {
    return UniqueFd(RetryOnInterrupt(
        [&] { return sys::openat(m_fd.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644); }));
}

UniqueFd DirectoryHandle::CreateNewFile(const std::string& name) const {
    return UniqueFd(RetryOnInterrupt([&] {
        return sys::openat(m_fd.Get(), name.c_str(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }));
}

bool DirectoryHandle::LinkUnnamedFile(int fd, const std::string& name) const {
    // The descriptor itself, where the kernel lets its opener link it (Linux 6.10 on): a walk
    // of its /proc entry costs as much again as the link. Older kernels keep AT_EMPTY_PATH for a
    // privilege and say ENOENT; the /proc entry needs none.
    if (sys::linkat(fd, "", m_fd.Get(), name.c_str(), AT_EMPTY_PATH) == 0) {
        return true;
    }
    if (errno != ENOENT) {
        return false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return sys::linkat(AT_FDCWD, self.c_str(), m_fd.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool DirectoryHandle::RenameFile(const std::string& from, const std::string& to) const {
    return sys::renameat(m_fd.Get(), from.c_str(), m_fd.Get(), to.c_str()) == 0;
}

bool DirectoryHandle::RenameFileNoReplace(const std::string& from, const std::string& to) const {
    return sys::renameat2(m_fd.Get(), from.c_str(), m_fd.Get(), to.c_str(), RENAME_NOREPLACE) == 0;
}

bool DirectoryHandle::StatEntry(const std::string& name, struct stat& st) const {
    return sys::fstatat(m_fd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool DirectoryHandle::MakeDirectory(const std::string& name, mode_t mode) const {
    return sys::mkdirat(m_fd.Get(), name.c_str(), mode) == 0;
}

UniqueFd DirectoryHandle::OpenEntry(const std::string& name, int flags, mode_t mode) const {
    return UniqueFd(RetryOnInterrupt([&] {
        return sys::openat(m_fd.Get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    }));
}

bool DirectoryHandle::Stat(struct stat& st) const {
    return sys::fstat(m_fd.Get(), &st) == 0;
}

bool DirectoryHandle::MayWrite(const std::string& name) const {
    return sys::faccessat(m_fd.Get(), name.c_str(), W_OK, AT_EACCESS) == 0;
}

bool DirectoryHandle::UnlinkFile(const std::string& name) const {
    return sys::unlinkat(m_fd.Get(), name.c_str(), 0) == 0;
}

std::optional<DirectoryHandle::Identity> DirectoryHandle::Id() const {
    struct stat st {};
    if (sys::fstat(m_fd.Get(), &st) != 0) {
        return std::nullopt;
    }
    return Identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool DirectoryHandle::AllowsChanges() const {
    // access() also answers EROFS for a file system mounted read-only.
    if (sys::faccessat(m_fd.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
        return false;
    }
    struct statx self {};
    return sys::statx(m_fd.Get(), "", AT_EMPTY_PATH, STATX_TYPE, &self) == 0 &&
           !IsPinned(self.stx_attributes_mask, self.stx_attributes);
}

std::optional<DirectoryHandle> DirectoryHandle::Duplicate() const {
    UniqueFd fd(sys::fcntl(m_fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    return DirectoryHandle(std::move(fd), m_hostPath);
}

UniqueDir DirectoryHandle::Entries() const {
    // fdopendir takes the descriptor over, so it gets a duplicate opened afresh: a duplicate by
    // dup would share the read position of every earlier stream.
    UniqueFd fd(RetryOnInterrupt(
        [&] { return sys::openat(m_fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!fd.Valid()) {
        return UniqueDir();
    }
    DIR* dir = fdopendir(fd.Get());
    if (dir == nullptr) {
        return UniqueDir();
    }
    static_cast<void>(fd.Release());
    return UniqueDir(dir);
}

#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
std::optional<std::vector<std::string>> DirectoryHandle::MemoryNames() const {
    if (!memory_folder::IsMemory(m_fd.Get())) {
        return std::nullopt;
    }
    return memory_folder::NamesAt(m_fd.Get());
}
#endif

}  // namespace platform
