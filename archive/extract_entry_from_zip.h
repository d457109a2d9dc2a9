#pragma once

#include "archive/entry_access.h"

// Extracts the first entry whose base name matches the request base name of `name` into
// g_szOutputDir, under the caller's form of that base name (its letter case). 0 on success; 1
// when the archive cannot be opened (with its message), when nothing matches (silently), or
// when the extraction fails. An encrypted entry gets its password through `access`.
int ExtractEntryFromZip(const char16_t* zipPath, const char* name,
                        const archive::EntryAccess& access = {});
