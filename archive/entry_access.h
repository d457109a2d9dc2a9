#pragma once

// What an operation that reads entry data is handed besides the archive: the passwords of the
// open archive (absent, an encrypted entry is refused), the observer of its progress (absent,
// nothing is reported) and what its failures' trace lines name.

#include "archive/archive_messages.h"

namespace archive {

class ArchivePasswords;
class ProgressObserver;

struct EntryAccess {
    ArchivePasswords* passwords = nullptr;
    ProgressObserver* progress = nullptr;
    // The operation and archive that a failure's trace line names; the worker sets it.
    TraceSubject subject;
};

// What a worker returns when the observer stopped it: neither success (0) nor a failure with
// boxes (1). The members of CUnzipArchive then return 0 without a summary box.
inline constexpr int kExtractionCancelled = 2;

}  // namespace archive
