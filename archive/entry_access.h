#pragma once

// What an operation that reads entry data is handed besides the archive: the passwords of the
// open archive (absent, an encrypted entry is refused) and the observer of its progress
// (absent, nothing is reported).

namespace archive {

class ArchivePasswords;
class ProgressObserver;

struct EntryAccess {
    ArchivePasswords* passwords = nullptr;
    ProgressObserver* progress = nullptr;
};

// What a worker returns when the observer stopped it: neither success (0) nor a failure with
// boxes (1). The members of CUnzipArchive then return 0 without a summary box.
inline constexpr int kExtractionCancelled = 2;

}  // namespace archive
