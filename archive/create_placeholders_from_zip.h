#pragma once

// Creates one empty file per file entry of the archive at `zipPath` in g_szOutputDir, named by
// the entry's base name (an existing file of that name is truncated). 0 on success; 1 after
// the first file that cannot be created (those made before stay), or when the archive cannot
// be opened or has no first entry.
int CreatePlaceholdersFromZip(const char16_t* zipPath);

namespace archive {
class CentralDirectory;
}

// The same from the entries of a walk of that archive made earlier in the same operation; the
// archive must still open, else the result is that of an archive that cannot be opened.
int CreatePlaceholdersFromWalk(const char16_t* zipPath, const archive::CentralDirectory& walked);
