/*
 * Thin inline wrappers that stand in for the POSIX and Linux file calls of the same names. An
 * ordinary build forwards the arguments unchanged and returns the call's own result, so a failure
 * shows as -1 with errno set. With DUNMERE_FUZZ_MEMORY_FOLDER defined, each wrapper first asks
 * memory_folder whether the path or descriptor belongs to it. `open` decides by path and the
 * others by descriptor, so a descriptor obtained here has to go through these wrappers until it is
 * closed.
 */
#pragma once

// The system calls through which the output layer (directory handles, output and pending files,
// the records of whole names) reaches its folders and files. They are the calls themselves,
// except in the fuzz build (DUNMERE_FUZZ_MEMORY_FOLDER), where a descriptor of the memory folder
// or of one of its files is served by memory_folder.h instead of the kernel.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstddef>

#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
#include "platform/memory_folder.h"
#endif

namespace platform::sys {

// No mode is passed on, so `flags` must not hold O_CREAT or O_TMPFILE, which need one.
inline int open(const char* path, int flags) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsFolder(path)) {
        return memory_folder::Open(path, flags);
    }
#endif
    // The leading `::` matters in every wrapper: an unqualified call would find the wrapper itself
    // and recurse without end.
    return ::open(path, flags);
}

// `mode` counts only with O_CREAT or O_TMPFILE; a file created with the default 0 has no
// permission bits.
inline int openat(int dirFd, const char* name, int flags, mode_t mode = 0) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        return memory_folder::OpenAt(dirFd, name, flags, mode);
    }
#endif
    return ::openat(dirFd, name, flags, mode);
}

inline int mknodat(int dirFd, const char* name, mode_t mode, dev_t device) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        // `device` is not handed over; the memory folder gets only the name and the mode.
        return memory_folder::MakeNodeAt(dirFd, name, mode);
    }
#endif
    return ::mknodat(dirFd, name, mode, device);
}

inline int mkdirat(int dirFd, const char* name, mode_t mode) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        return memory_folder::MakeDirectoryAt(dirFd, name, mode);
    }
#endif
    return ::mkdirat(dirFd, name, mode);
}

// Fewer than `count` bytes may be written, so the caller has to compare the result and go on with
// the rest.
inline ssize_t write(int fd, const void* data, std::size_t count) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::Write(fd, data, count);
    }
#endif
    return ::write(fd, data, count);
}

inline int close(int fd) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::Close(fd);
    }
#endif
    return ::close(fd);
}

inline int fstat(int fd, struct stat* st) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::Stat(fd, *st);
    }
#endif
    return ::fstat(fd, st);
}

inline int fstatat(int dirFd, const char* name, struct stat* st, int flags) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        return memory_folder::StatAt(dirFd, name, *st, flags);
    }
#endif
    return ::fstatat(dirFd, name, st, flags);
}

// The word `struct` before `statx*` is required, because the function of the same name hides the
// type.
inline int statx(int dirFd, const char* name, int flags, unsigned mask, struct statx* stx) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        // `mask` is dropped here, and `stx` is dereferenced, so it must not be null.
        return memory_folder::StatxAt(dirFd, name, flags, *stx);
    }
#endif
    return ::statx(dirFd, name, flags, mask, stx);
}

// `times` points to two entries, access time first and modification time second; null sets both to
// the current time.
inline int futimens(int fd, const struct timespec* times) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::SetTimes(fd, times);
    }
#endif
    return ::futimens(fd, times);
}

// Growing a file fills the new range with zeros. The file offset stays where it was, so a write
// that follows may need `lseek` first.
inline int ftruncate(int fd, off_t length) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::Truncate(fd, length);
    }
#endif
    return ::ftruncate(fd, length);
}

inline off_t lseek(int fd, off_t offset, int whence) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::Seek(fd, offset, whence);
    }
#endif
    return ::lseek(fd, offset, whence);
}

// Two overloads replace the variadic call. This one is for commands without an argument, such as
// F_GETFL, and gives the memory folder 0 in its place; the other takes an int, so commands that
// need a pointer, such as F_SETLK, do not fit.
inline int fcntl(int fd, int command) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::Control(fd, command, 0);
    }
#endif
    return ::fcntl(fd, command);
}

inline int fcntl(int fd, int command, int argument) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::Control(fd, command, argument);
    }
#endif
    return ::fcntl(fd, command, argument);
}

// linkat of an unnamed file into the folder `dirFd`: by its descriptor (AT_EMPTY_PATH), or by its
// /proc entry.
inline int linkat(int fromDirFd, const char* fromPath, int dirFd, const char* name, int flags) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    // The target folder decides, not `fromDirFd`: with an absolute /proc path the kernel ignores
    // `fromDirFd`, so it need not be a descriptor of the folder.
    if (memory_folder::IsMemory(dirFd)) {
        return memory_folder::LinkAt(fromDirFd, fromPath, dirFd, name, flags);
    }
#endif
    return ::linkat(fromDirFd, fromPath, dirFd, name, flags);
}

// renameat and renameat2 within one folder.
inline int renameat(int dirFd, const char* from, int toDirFd, const char* to) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        // `toDirFd` is not looked at, since both names are taken in `dirFd`. Flags 0 mean a plain
        // rename, which replaces an existing `to`.
        return memory_folder::RenameAt(dirFd, from, to, 0);
    }
#endif
    return ::renameat(dirFd, from, toDirFd, to);
}

inline int renameat2(int dirFd, const char* from, int toDirFd, const char* to, unsigned flags) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        return memory_folder::RenameAt(dirFd, from, to, flags);
    }
#endif
    return ::renameat2(dirFd, from, toDirFd, to, flags);
}

// A directory is removed only when `flags` holds AT_REMOVEDIR; without it the call is for other
// entries.
inline int unlinkat(int dirFd, const char* name, int flags) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        return memory_folder::UnlinkAt(dirFd, name, flags);
    }
#endif
    return ::unlinkat(dirFd, name, flags);
}

inline int faccessat(int dirFd, const char* name, int mode, int flags) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(dirFd)) {
        return memory_folder::AccessAt(dirFd, name, mode);
    }
#endif
    return ::faccessat(dirFd, name, mode, flags);
}

// The umask does not apply here, unlike the modes given to `openat` and `mkdirat`.
inline int fchmod(int fd, mode_t mode) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::ChangeMode(fd, mode);
    }
#endif
    return ::fchmod(fd, mode);
}

inline int fsetxattr(int fd, const char* attribute, const void* value, std::size_t size,
                     int flags) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        // Neither the attribute's name nor `flags` is passed on, so the memory folder cannot tell
        // one attribute from another.
        return memory_folder::SetAttribute(fd, value, size);
    }
#endif
    return ::fsetxattr(fd, attribute, value, size, flags);
}

// With `size` 0 the kernel returns the value's length and writes nothing; a buffer too small fails
// with ERANGE.
inline ssize_t fgetxattr(int fd, const char* attribute, void* value, std::size_t size) {
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    if (memory_folder::IsMemory(fd)) {
        return memory_folder::GetAttribute(fd, value, size);
    }
#endif
    return ::fgetxattr(fd, attribute, value, size);
}

}  // namespace platform::sys
