#pragma once

// Emptying the workspace: everything inside a directory is deleted, the directory itself stays.

#include "workspace/directory_services.h"
#include "workspace/wait_cursor_hook.h"

namespace workspace {

// Deletes the entries of the directory `path` in enumeration order. An entry with any flag other
// than the directory flag is taken for a file and deleted; any other entry is taken for a folder,
// cleared the same way and removed. The first deletion or removal that fails ends the clearing of
// this directory, and so, since it is then not empty, of every directory above it.
//
// An empty path shows "TempPath == null" and deletes nothing. A missing directory is left alone
// silently. The wait cursor shows meanwhile. The directory is enumerated once: entries deleted
// in order give what enumerating again from the first entry after each deletion would give.
//
// With `kept`, the empty files of the directory itself that the creation of empty files about to
// follow would make again stay, held there (platform::KeptEmptyFiles); the result of that
// creation is the same as after a clearing that deleted them.
void ClearDirectory(const char16_t* path, WaitCursorHook* waitCursor = nullptr,
                    platform::KeptEmptyFiles* kept = nullptr);
void ClearDirectory(const char16_t* path, WaitCursorHook* waitCursor, DirectoryServices& services,
                    platform::KeptEmptyFiles* kept = nullptr);

}  // namespace workspace
