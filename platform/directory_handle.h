#pragma once

// An open host directory that names its entries relative to itself. A bulk operation resolves
// the directory's path once (overlays, letter case, the walk from the root) and then examines,
// deletes, removes and creates thousands of entries by name alone.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_entry.h"
#include "platform/unique_dir.h"
#include "platform/unique_fd.h"

namespace platform {

class DirectoryHandle {
  public:
    // The directory at `hostPath`, which must already be resolved (ResolveHostPathNoCase); a
    // link to a directory is followed, as a path walk follows it. None when it is no directory.
    static std::optional<DirectoryHandle> Open(const std::string& hostPath);
    // The same, but a link as the last component is refused rather than followed.
    static std::optional<DirectoryHandle> OpenNoFollow(const std::string& hostPath);
    // The directory `name` (one component) inside this one, opened relative to this one's
    // descriptor with O_NOFOLLOW: a link of that name is refused, never entered, even if it
    // took the place of a directory after this one was listed.
    std::optional<DirectoryHandle> OpenSubdirectory(const std::string& name) const;
    // Makes the directory `name` (one component) inside this one; true when it is made or an
    // entry of that name stands there already (which OpenSubdirectory then judges).
    bool MakeSubdirectory(const std::string& name) const;

    // What an action on one name found. Missing means no entry of exactly that name exists, so
    // the caller may look for the name in another letter case.
    enum class Outcome { Done, Refused, Missing };

    // The entry `name` (host bytes, one component), as ExamineHostEntry reports it.
    std::optional<HostEntry> Examine(const std::string& name) const;
    std::optional<HostEntry> Examine(const std::string& name, HostFileFacts& facts) const;
    // The device name recorded on the shortened name `name` (RecordedDeviceName).
    std::optional<std::u16string> RecordedName(const std::string& name) const;
    // Deletes `name` with the rules of the handheld: a directory (not a link to one) and an entry
    // with the read-only attribute are refused; a link is removed itself.
    Outcome DeleteFile(const std::string& name) const;
    // The same for an entry already examined, whose `attributes` the enumeration reported.
    Outcome DeleteExamined(const std::string& name, std::uint32_t attributes) const;
    // Removes the directory `name`; refused when it is not empty or is not a directory.
    Outcome RemoveDirectory(const std::string& name) const;
    // The permission bits CreateFile asks for a new file, before the umask.
    static constexpr std::uint32_t kCreatedPermissions = 0644;
    // open(name, O_WRONLY | O_CREAT | O_TRUNC), as fopen(..., "wb") creates a file, but never
    // through a link: a link of that name is replaced by a new file. A FIFO is refused.
    UniqueFd CreateFile(const std::string& name) const;
    // Makes the new empty regular file `name` in one call (mknodat), as CreateFile makes a new
    // file and closes it at once; false when anything is in the way (never through a link) or the
    // file system makes no files this way, where CreateFile is the road.
    bool MakeEmptyFile(const std::string& name) const;
    // The name of an entry that matches `name` case-insensitively (ASCII letters; the smallest
    // in name order when several do), or none.
    std::optional<std::string> FindNoCase(const std::string& name) const;

    // A file that is written before it gets its name (ByteFileOutput's pending files): an
    // unnamed file in this directory (O_TMPFILE), read-write; invalid where the file system
    // has none.
    UniqueFd CreateUnnamedFile() const;
    // A new file `name`, read-write, never an existing entry nor through a link; invalid when
    // `name` exists.
    UniqueFd CreateNewFile(const std::string& name) const;
    // Gives the unnamed file `fd` the name `name`, which must not exist yet.
    bool LinkUnnamedFile(int fd, const std::string& name) const;
    // Renames `from` to `to` within this directory; an entry `to` is replaced, never followed.
    bool RenameFile(const std::string& from, const std::string& to) const;
    // The same, but refused when an entry `to` exists.
    bool RenameFileNoReplace(const std::string& from, const std::string& to) const;
    // lstat of the entry `name`: what stands under that name itself, never where a link leads.
    bool StatEntry(const std::string& name, struct stat& st) const;
    // mkdirat: makes the folder `name` here with `mode` (before the umask); true when it was made.
    bool MakeDirectory(const std::string& name, mode_t mode) const;
    // openat of the entry `name` with `flags` (O_NOFOLLOW and O_CLOEXEC added): never through a
    // link. `mode` is that of a file that O_CREAT makes (before the umask).
    UniqueFd OpenEntry(const std::string& name, int flags, mode_t mode = 0) const;
    // fstat of the directory itself.
    bool Stat(struct stat& st) const;
    // Whether the effective user may write the file `name`, as opening it for writing would ask.
    bool MayWrite(const std::string& name) const;
    // Removes the name `name` of a file of our own, whatever its attributes.
    bool UnlinkFile(const std::string& name) const;
    // Which directory this is: the same pair means the same directory, whatever its path.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    std::optional<Identity> Id() const;
    // True when the effective user may create and delete entries here: the directory is
    // writable and searchable for it, on a writable file system, and neither immutable nor
    // append-only (as far as the host tells).
    bool AllowsChanges() const;
    // A second handle on the same directory.
    std::optional<DirectoryHandle> Duplicate() const;
    // A fresh stream over the directory's entries, read from the start.
    UniqueDir Entries() const;
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    // The names in the fuzz build's memory folder (memory_folder.h), in name order, when this is
    // that folder, which has no stream over its entries; none for a directory on disk.
    std::optional<std::vector<std::string>> MemoryNames() const;
#endif

    const std::string& HostPath() const {
        return m_hostPath;
    }

  private:
    friend class HostFolder;  // which walks to its folder descriptor by descriptor
    DirectoryHandle(UniqueFd fd, std::string hostPath)
        : m_fd(std::move(fd)), m_hostPath(std::move(hostPath)) {}
    UniqueFd m_fd;
    std::string m_hostPath;
};

}  // namespace platform
