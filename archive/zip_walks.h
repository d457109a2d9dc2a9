#pragma once

// The workers that open an archive by its path, walk its entries and write them: the
// placeholders (into g_szOutputDir), Extract all and the extraction of entries by name (where
// their OutputTarget says: its folder, else g_szOutputDir). Each opens the archive
// itself and shows the detailed message of what failed; the members of CUnzipArchive add their
// summary.

#include <cstddef>
#include <functional>
#include <span>

#include "archive/entry_access.h"
#include "archive/output_target.h"

namespace platform {
class KeptEmptyFiles;
}

namespace archive {

class CentralDirectory;

// Creates one empty file per file entry of the archive at `zipPath` in g_szOutputDir, named by
// the entry's base name, or by the name it was given for sharing that with an earlier entry
// (entry_renames.h); an existing file of that name is truncated. 0 on success; 1 after
// the first file that cannot be created (those made before stay), or when the archive cannot
// be opened or has no first entry.
int CreatePlaceholdersFromZip(const char16_t* zipPath);

// The same from the entries of a walk of that archive made earlier in the same operation; the
// archive must still open, else the result is that of an archive that cannot be opened, as it is
// when the walk refused the archive (CentralDirectory::Refusal: overlapping entries). With
// `kept`, the files its clearing of g_szOutputDir kept serve as the placeholders they stand for,
// and the rest of them are deleted before this returns (before a failure's message), so that the
// folder ends as after a clearing that deleted them all. `progress` hears how many entries are
// done (FilesProgress) and may stop the walk: the result is then kExtractionCancelled, with no
// box, the placeholders made so far staying as after a failure.
int CreatePlaceholdersFromWalk(const char16_t* zipPath, const CentralDirectory& walked,
                               platform::KeptEmptyFiles* kept = nullptr,
                               ProgressObserver* progress = nullptr);

// Extracts every file entry of the archive at `zipPath` flat into `target`, each under
// the name its placeholder has, in central directory order: entries sharing a base name each
// get a file of their own. A target with a folder and FolderLayout::KeepFolders puts each
// under its stored folders there (FolderPartsOfEntryName), made as needed; a file that stood
// there before goes by the target's replace policy (Skip: kept and done; Ask: Cancel stops as a
// stop of the progress observer does, kExtractionCancelled). 0 on success; 1 after the first
// failure, which stops the walk (the files written before stay). A record that cannot be read ends
// the walk as if the list had ended. An archive whose entries overlap (CentralDirectory::Refusal)
// fails as one that cannot be opened. Encrypted entries get their passwords through `access`.
int ExtractAllFromZip(const char16_t* zipPath, const EntryAccess& access = {},
                      const OutputTarget& target = {});

// Extracts the entry that FindEntryByBaseName finds for the request base name of `name` into
// `target`, under the caller's form of that base name (its letter case). 0 on success; 1
// when the archive cannot be opened (with its message), when nothing matches (silently), or
// when the extraction fails. An encrypted entry gets its password through `access`.
int ExtractEntryFromZip(const char16_t* zipPath, const char* name, const EntryAccess& access = {},
                        const OutputTarget& target = {});

// ExtractEntryFromZip for each of `names` in turn, the entries written at once by the pool:
// every name gets the result and the boxes ExtractEntryFromZip gives it, in the order of
// `names`, and `finished` is called with its index and result right after its boxes. A stop
// asked for through the progress observer ends the request there (kExtractionCancelled). The
// target's layout and replace policy count as for ExtractAllFromZip; a file kept by Skip is a
// name done (0).
void ExtractEntriesFromZip(const char16_t* zipPath, std::span<const char* const> names,
                           const EntryAccess& access,
                           const std::function<void(std::size_t, int)>& finished,
                           const OutputTarget& target = {});

}  // namespace archive
