#pragma once

// The fuzz build's output folder in memory (DUNMERE_FUZZ_MEMORY_FOLDER): one folder, named by a
// host path that exists on disk, whose descriptor and whose files' descriptors are served here
// instead of by the kernel, so that a fuzz run's placeholders and extractions cost no system
// call. output_calls.h sends the output layer's calls here for these descriptors; each call
// answers as the kernel answers it for a folder of plain files (flags, errno and all), so the
// directory handles, output files and pending files above run as they run on disk. The folder
// holds regular files and empty folders, no links; permissions are kept but only checked for a
// user other than root, as the kernel checks them. Writes past the file size limit that was in
// force when the folder was taken fail with EFBIG, as they do on disk once SIGXFSZ is ignored.

#ifdef DUNMERE_FUZZ_MEMORY_FOLDER

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::memory_folder {

// From now on the folder `hostPath` (normalised, absolute) is the memory folder, empty; an empty
// path gives it up. Descriptors of an earlier folder stay open but see an empty folder.
void Use(std::string_view hostPath);
// Removes everything in the memory folder, as an emptying of the folder on disk would.
void Empty();

struct Entry {
    std::string name;
    bool regular = false;  // else a folder
    std::uint64_t size = 0;
};
// What the memory folder holds, in name order.
std::vector<Entry> Entries();

// Whether `fd` is a descriptor of the memory folder or of one of its files.
bool IsMemory(int fd);
// Whether `path` names the memory folder itself.
bool IsFolder(const char* path);

// The calls, for descriptors that IsMemory (and `path` that IsFolder): -1 with errno as the
// kernel sets it, else what the call gives.
int Open(const char* path, int flags);
int OpenAt(int dirFd, const char* name, int flags, mode_t mode);
int MakeNodeAt(int dirFd, const char* name, mode_t mode);
int MakeDirectoryAt(int dirFd, const char* name, mode_t mode);
ssize_t Write(int fd, const void* data, std::size_t count);
int Close(int fd);
int Stat(int fd, struct stat& st);
int StatAt(int dirFd, const char* name, struct stat& st, int flags);
int StatxAt(int dirFd, const char* name, int flags, struct statx& stx);
int SetTimes(int fd, const struct timespec* times);
int Truncate(int fd, off_t length);
off_t Seek(int fd, off_t offset, int whence);
int Control(int fd, int command, int argument);
// linkat of a memory file into the folder: linkat(fd, "", dirFd, name, AT_EMPTY_PATH), or
// linkat(AT_FDCWD, "/proc/self/fd/N", dirFd, name, AT_SYMLINK_FOLLOW).
int LinkAt(int fromDirFd, const char* fromPath, int dirFd, const char* name, int flags);
int RenameAt(int dirFd, const char* from, const char* to, unsigned flags);
int UnlinkAt(int dirFd, const char* name, int flags);
int AccessAt(int dirFd, const char* name, int mode);
int ChangeMode(int fd, mode_t mode);
// The one extended attribute the output layer keeps on a file (the whole name of a shortened one).
int SetAttribute(int fd, const void* value, std::size_t size);
ssize_t GetAttribute(int fd, void* value, std::size_t size);
// The names in the folder of `dirFd`, in name order, as reading the directory lists them.
std::vector<std::string> NamesAt(int dirFd);

}  // namespace platform::memory_folder

#endif
