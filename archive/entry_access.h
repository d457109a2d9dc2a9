#pragma once

// What an operation that reads entry data is handed besides the archive: the passwords of the
// open archive. Absent, an encrypted entry is refused.

namespace archive {

class ArchivePasswords;

struct EntryAccess {
    ArchivePasswords* passwords = nullptr;
};

}  // namespace archive
