#include "platform/directory_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_search.h"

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
    UniqueFd fd(RetryOnInterrupt(
        [&] { return ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    return DirectoryHandle(std::move(fd), hostPath);
}

std::optional<HostEntry> DirectoryHandle::Examine(const std::string& name) const {
    return ExamineHostEntry(m_fd.Get(), name);
}

DirectoryHandle::Outcome DirectoryHandle::DeleteFile(const std::string& name) const {
    const auto entry = Examine(name);
    if (!entry) {
        return errno == ENOENT ? Outcome::Missing : Outcome::Refused;
    }
    const bool link = (entry->attributes & kAttrReparsePoint) != 0;
    if ((!link && (entry->attributes & kAttrDirectory) != 0) ||
        (entry->attributes & kAttrReadOnly) != 0) {
        return Outcome::Refused;
    }
    return unlinkat(m_fd.Get(), name.c_str(), 0) == 0 ? Outcome::Done : Outcome::Refused;
}

DirectoryHandle::Outcome DirectoryHandle::RemoveDirectory(const std::string& name) const {
    if (unlinkat(m_fd.Get(), name.c_str(), AT_REMOVEDIR) == 0) {
        return Outcome::Done;
    }
    return errno == ENOENT ? Outcome::Missing : Outcome::Refused;
}

UniqueFd DirectoryHandle::CreateFile(const std::string& name) const {
    return UniqueFd(RetryOnInterrupt([&] {
        return ::openat(m_fd.Get(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }));
}

UniqueDir DirectoryHandle::Entries() const {
    // fdopendir takes the descriptor over, so it gets a duplicate opened afresh: a duplicate by
    // dup would share the read position of every earlier stream.
    UniqueFd fd(RetryOnInterrupt(
        [&] { return ::openat(m_fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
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

}  // namespace platform
