#pragma once

// Test: every file entry of an archive is read to its end and checked against its stated size
// and CRC-32, nothing written anywhere. Encrypted entries are read with the archive's password,
// asked once for the whole test when none is known yet.

#include <cstdint>
#include <string>
#include <vector>

#include "archive/entry_access.h"
#include "archive/shown_name.h"

namespace archive {

struct TestReport {
    // False when the archive could not be opened; its box has been shown.
    bool opened = false;
    // The observer asked to stop; the counts hold the entries finished before.
    bool cancelled = false;
    // File entries read (folders are not counted).
    std::uint32_t tested = 0;
    // The names as the rows show them (each in its own code page, entries sharing a base name
    // by the numbers they were given: entry_renames.h) of the entries whose data is damaged,
    // cannot be read or cannot be checked (an unknown method, strong encryption, no password),
    // in archive order.
    std::vector<ShownName> damaged;
};

// Shows no box of its own beyond the archive's open; the caller reports the result.
TestReport TestEntriesOfZip(const char16_t* zipPath, const EntryAccess& access);

}  // namespace archive
