#pragma once

// Enumeration, deletion and removal for an operation on many device paths, such as emptying a
// folder of a hundred thousand files. The results are those of FindAll, DeleteFile and
// RemoveDirectory for each path, but the overlays are read once for the whole operation and each
// directory is resolved and opened once: deleting a file then costs an examination and an unlink
// by name in an open directory, not a walk from the root with the mount table read again.
//
// The snapshot and the open directories belong to the operation: folders renamed or replaced by
// another program while it runs are not seen, as with the directory index of ByteFileOutput.
//
// Below the first directory it opens, every directory is opened relative to its parent's
// descriptor with O_NOFOLLOW, and every enumeration, deletion and removal works on those
// descriptors: a link is deleted as a link and never entered, and a folder that another program
// swaps for a link after it was listed is refused, never followed out of the tree.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/device_path.h"
#include "platform/directory_handle.h"
#include "platform/file_search.h"
#include "platform/kept_empty_files.h"

namespace platform {

class BatchFileOps {
  public:
    // The overlays as the settings and mounts give them now.
    BatchFileOps();
    explicit BatchFileOps(DeviceNamespace ns);

    std::vector<FindData> FindAll(std::u16string_view pattern);
    // ForEachFound with this batch's overlays.
    void ForEachFound(std::u16string_view pattern,
                      const std::function<bool(const FindData&)>& visit,
                      FoundDetail detail = FoundDetail::Full);
    bool DeleteFile(std::u16string_view devicePath);
    // DeleteFile of an entry that this batch's enumeration just gave with `attributes`: the
    // deletion rules are applied to those attributes instead of examining the entry again.
    bool DeleteFoundFile(std::u16string_view devicePath, std::uint32_t attributes);
    // DeleteFoundFile of a file of the folder whose clearing `kept` serves, unless `kept` keeps
    // it (KeptEmptyFiles::Keep); true then too. A file that the enumeration did not examine
    // (FoundDetail::Kinds) is examined here, once; one gone meanwhile counts as done.
    bool DeleteOrKeepFoundFile(std::u16string_view devicePath, std::uint32_t attributes,
                               std::u16string_view deviceName, KeptEmptyFiles& kept);
    bool RemoveDirectory(std::u16string_view devicePath);

  private:
    // DeleteFile, with the attributes of the entry when they are known already.
    bool Delete(std::u16string_view devicePath, const std::uint32_t* attributes);
    // The open directory that holds the entry `devicePath` names, and the entry's host name.
    // Root entries, which the overlays decide, are left to the single-path calls (`directory`
    // null and `batched` false); a directory that cannot be opened has `batched` true and no
    // `directory`, so the action fails rather than walk the path again.
    struct Target {
        const DirectoryHandle* directory = nullptr;
        std::string name;
        bool batched = false;
    };
    Target TargetOf(std::u16string_view devicePath);
    bool DeleteAt(const Target& target, std::u16string_view devicePath,
                  const std::uint32_t* attributes);
    // The open directory of the device components [0, count), opened on first use.
    const DirectoryHandle* DirectoryAt(const std::vector<std::u16string_view>& components,
                                       std::size_t count);
    void Forget(std::u16string_view removedDevicePath);

    DeviceNamespace m_namespace;
    // By the parent's device components joined with '\', exactly as written.
    std::unordered_map<std::u16string, DirectoryHandle> m_directories;
};

}  // namespace platform
