#pragma once

#include "archive/entry_access.h"

// Extracts every file entry of the archive at `zipPath` flat into g_szOutputDir, each under
// its base name, in central directory order; a later entry of the same base name overwrites an
// earlier one. 0 on success; 1 after the first failure, which stops the walk (the files written
// before stay). A record that cannot be read ends the walk as if the list had ended.
// Encrypted entries get their passwords through `access`.
int ExtractAllFromZip(const char16_t* zipPath, const archive::EntryAccess& access = {});
