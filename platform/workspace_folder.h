#pragma once

// Where the workspace lives. Its device path stays the program's folder followed by "Temp", but
// that path is an overlay (device_path.h) onto a folder only the user can reach:
// $XDG_CACHE_HOME/dunmere-unzip/Temp, else ~/.cache/dunmere-unzip/Temp. So an installed
// program works for every user, and no other user can plant links or files where the program
// writes archive content.

#include <optional>
#include <string>
#include <string_view>

#include "platform/directory_handle.h"
#include "platform/unique_fd.h"

namespace platform {

// The device path of the workspace for the program file `programPath`: the text up to and with
// its last backslash, then "Temp". Empty when the path has no backslash.
std::u16string WorkspaceDevicePath(std::u16string_view programPath);

// $XDG_CACHE_HOME/dunmere-unzip (an absolute $XDG_CACHE_HOME only, as the base directory rules
// say), else $HOME/.cache/dunmere-unzip.
std::string PrivateCacheFolder();
// The host folder the workspace overlays: "Temp" in the private cache folder, or the folder
// chosen with UseWorkspaceFolder.
std::string WorkspaceHostPath();
// Makes this process work in the folder `name` of the private cache folder instead of "Temp",
// for a second start that must not clear the first one's workspace. Empty restores "Temp".
void UseWorkspaceFolder(std::string_view name);

// Claims "Temp" for this process through a lock on the file "Temp.lock" of the private cache
// folder, held by the returned descriptor: keep it for the process's whole life. The file is
// reached as the workspace is (WorkspaceRefusal): by descriptors from the cache home, the
// private folder examined on its descriptor and the file opened in it, never through a link.
// The kernel drops the lock when the process ends however it ends, so a dead start's claim never
// blocks a new one. When another process holds "Temp", or the lock cannot be taken at all, this
// process works in a folder of its own, "Temp-<process id>", and the returned descriptor holds
// nothing.
UniqueFd ClaimWorkspace();

// Why the workspace cannot be used, or none when it can: the private cache folder and the
// workspace must be real directories (not links), owned by the user, with no access for group
// or others. They are reached by one walk of directory descriptors: the cache home as any
// output folder is (host_folder.h), then each private step with O_NOFOLLOW | O_DIRECTORY,
// examined on its descriptor. Only examines; nothing is made.
std::optional<std::string> WorkspaceRefusal();
// Makes what is missing (the private cache folder with its parents, then the workspace, each
// 0700), walks to the workspace as WorkspaceRefusal does and keeps what the walk reached: until
// the next walk, every open of the workspace's host path as a directory (DirectoryHandle, and so
// the clearing, the placeholders, the extraction and the listing) goes through that descriptor,
// and none succeeds when the walk refused the workspace. A folder swapped for a link after the
// walk changes nothing of where they go.
std::optional<std::string> PrepareWorkspace();

// For the openers of directories by host path: true when `hostPath` is the workspace of the last
// walk, `folder` then holding a second handle on what it reached (none when it was refused).
bool OpensAsWalkedWorkspace(const std::string& hostPath, std::optional<DirectoryHandle>& folder);
// For the openers of files by host path: the file `hostPath` opened with `flags` (never through a
// link) relative to the walked workspace when it lies directly in it (an invalid descriptor when
// the walk refused it); none for any other path.
std::optional<UniqueFd> OpenInWalkedWorkspace(const std::string& hostPath, int flags);

}  // namespace platform
