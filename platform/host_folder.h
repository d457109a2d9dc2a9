#pragma once

// A folder that an operation writes into, reached once as a directory descriptor and then used
// for every file of the operation by name alone: a folder swapped for a link while the operation
// runs changes nothing of where its files go.
//
// The walk to the folder goes from the root one component at a time, each step opened with
// O_NOFOLLOW | O_DIRECTORY relative to the last. A symbolic link on the way is followed only when
// it belongs to the user or to root, as the kernel's protected_symlinks rule would in a shared
// folder: a link another user could have planted leads nowhere. A folder that cannot be reached
// is still a HostFolder, one that holds no descriptor and says why, so that each file of the
// operation fails as a file that cannot be created does.

#include <optional>
#include <string>
#include <string_view>

#include "platform/directory_handle.h"

namespace platform {

class HostFolder {
  public:
    // The folder at the absolute host path `hostPath`.
    static HostFolder Open(std::string_view hostPath);
    // The folder at the device path `devicePath`, through its overlays and, as the handheld's
    // names are, with its components matched in any letter case.
    static HostFolder OpenDevice(std::u16string_view devicePath);

    bool IsOpen() const { return m_directory.has_value(); }
    // The open folder; only when IsOpen.
    const DirectoryHandle& Directory() const { return *m_directory; }
    // The host path the walk took (its links resolved), or the one asked for when it failed.
    const std::string& HostPath() const { return m_hostPath; }
    // Why the folder cannot be used, for the trace line of each file that fails; empty when open.
    const std::string& Failure() const { return m_failure; }

  private:
    HostFolder(std::optional<DirectoryHandle> directory, std::string hostPath, std::string failure)
        : m_directory(std::move(directory)),
          m_hostPath(std::move(hostPath)),
          m_failure(std::move(failure)) {}

    std::optional<DirectoryHandle> m_directory;
    std::string m_hostPath;
    std::string m_failure;
};

}  // namespace platform
