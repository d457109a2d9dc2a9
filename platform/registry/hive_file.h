#pragma once

// Reading and replacing one hive's file.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/hive_document.h"
#include "platform/registry/registry.h"

namespace platform::registry {

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE": the root the hive's sections are written under.
std::string_view HiveRootName(Hive hive) noexcept;

// The hive as its file holds it now. A missing or unreadable file is an empty hive, and so is
// one that is not trusted (another user's, or open to writes of others: registry.h); a file that
// cannot be parsed, is not a regular file or is larger than 16 MiB is renamed aside (see
// SetAsideDamaged), with a line on standard error, and is an empty hive too. Takes no lock: the
// file is only ever replaced whole, so a reader sees the old or the new one. A run reads each
// hive once: the document is kept and read again only when the file has been replaced.
std::shared_ptr<const HiveDocument> LoadHive(Hive hive);

// Applies `change` to the hive and writes the result, all under the hive's lock file, so that
// changes of other processes made meanwhile are kept. Temporary files of saves that were killed
// before they finished are removed first. `change` returns false when it changed
// nothing; then nothing is written. False when the hive or its folder is not trusted, or the
// lock, the read of an existing file or the write fails; the file is then as it was.
bool UpdateHive(Hive hive, const std::function<bool(HiveDocument&)>& change);

}  // namespace platform::registry
