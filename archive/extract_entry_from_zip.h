#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "archive/entry_access.h"

// Extracts the first entry whose base name matches the request base name of `name` into
// g_szOutputDir, under the caller's form of that base name (its letter case). 0 on success; 1
// when the archive cannot be opened (with its message), when nothing matches (silently), or
// when the extraction fails. An encrypted entry gets its password through `access`.
int ExtractEntryFromZip(const char16_t* zipPath, const char* name,
                        const archive::EntryAccess& access = {});

// ExtractEntryFromZip for each of `names` in turn, the entries written at once by the pool:
// every name gets the result and the boxes ExtractEntryFromZip gives it, in the order of
// `names`, and `finished` is called with its index and result right after its boxes. A stop
// asked for through the progress observer ends the request there (kExtractionCancelled).
void ExtractEntriesFromZip(const char16_t* zipPath, std::span<const char* const> names,
                           const archive::EntryAccess& access,
                           const std::function<void(std::size_t, int)>& finished);
