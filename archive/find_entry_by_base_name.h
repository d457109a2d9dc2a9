#pragma once

#include <minizip/unzip.h>

// Walks the archive from its current (first) entry and stops at the first entry whose base
// name equals the request base name of `name`, ignoring the case of ASCII letters. 0 when
// found, and that entry is current; non-zero when the walk ended without a match, at the end
// of the list or at a record that cannot be read.
int FindEntryByBaseName(unzFile zip, const char* name);
