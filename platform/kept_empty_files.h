#pragma once

// Empty files that emptying a folder leaves where they are because the empty files created
// there next would be the same files again: opening an archive anew over the placeholders of the
// last open then costs one examination per file instead of a deletion and a creation.
//
// The result must be what deleting them and creating the files gives, so a file is kept only
// when creating its name anew could not tell it apart: an empty regular file of the effective
// user, with one link, the permission bits a new file gets, neither immutable nor append-only,
// in a folder where the user may delete it, and for a shortened name the whole name that
// creating it records. Its times are those it had.
//
// Its life: the clearing offers each file it would delete (Keep); when the clearing ends early,
// everything kept is deleted, since the clearing would have deleted it before it stopped. The
// creations then claim what they would create (Claim, through ByteFileOutput), and whatever is
// left unclaimed is deleted (DeleteUnclaimed), at the latest when this object goes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/directory_handle.h"
#include "platform/host_entry.h"

namespace platform {

class KeptEmptyFiles {
  public:
    KeptEmptyFiles();
    ~KeptEmptyFiles();
    KeptEmptyFiles(const KeptEmptyFiles&) = delete;
    KeptEmptyFiles& operator=(const KeptEmptyFiles&) = delete;

    // The clearing of `directory` is about to delete its file `hostName`, listed as
    // `deviceName`, examined as `entry` and `facts`. True when the file stays instead, kept;
    // false when it is to be deleted as usual. Files come in the clearing's order (name order),
    // all from one directory.
    bool Keep(const DirectoryHandle& directory, const std::string& hostName,
              std::u16string_view deviceName, const HostEntry& entry, const HostFileFacts& facts);
    // The clearing is over. Unless it deleted everything it did not keep (`complete`), the kept
    // files are deleted now, as it would have deleted them before it stopped.
    void ClearingEnded(bool complete);

    // Whether files are kept in `directory`, and the clearing left nothing else there.
    bool KeptIn(const DirectoryHandle& directory) const;
    // Whether `hostName` is kept and not claimed yet.
    bool Holds(std::string_view hostName) const;
    // The empty file `hostName` is about to be created as the device name `deviceName`. True
    // when a kept file of that name serves as it: it is claimed and stays. False otherwise; a
    // kept file of that name that cannot serve is deleted first, as the clearing would have.
    bool Claim(std::string_view hostName, std::u16string_view deviceName);
    // Deletes the kept files that nothing claimed; true when there was one.
    bool DeleteUnclaimed();

  private:
    enum class State : std::uint8_t { Kept, Claimed, Deleted };
    struct File {
        std::uint32_t nameOffset;
        std::uint16_t nameLength;
        State state;
    };
    std::string_view NameOf(const File& file) const {
        return std::string_view(m_names).substr(file.nameOffset, file.nameLength);
    }
    File* Find(std::string_view hostName);
    const File* Find(std::string_view hostName) const;
    void Delete(File& file);
    // Binds to the clearing's directory at its first file; false when nothing can be kept there.
    bool Bind(const DirectoryHandle& directory);

    std::optional<DirectoryHandle> m_directory;
    std::optional<DirectoryHandle::Identity> m_identity;
    bool m_tried = false;
    bool m_complete = false;
    std::optional<std::uint32_t> m_newFilePermissions;
    std::uint32_t m_user = 0;  // the effective user, whose files alone are kept
    std::string m_names;
    std::vector<File> m_files;  // in name order
    std::size_t m_next = 0;     // the file after the one Claim found last
    // The device names of the few kept files whose host names are shortened, by position.
    std::unordered_map<std::size_t, std::u16string> m_recorded;
};

}  // namespace platform
