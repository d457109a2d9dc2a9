#pragma once

// Reading and replacing one hive's file.

#include <functional>
#include <string>
#include <string_view>

#include "platform/registry/hive_document.h"
#include "platform/registry/registry.h"

namespace platform::registry {

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE": the root the hive's sections are written under.
std::string_view HiveRootName(Hive hive) noexcept;

// The hive as its file holds it now. A missing or unreadable file is an empty hive; a file that
// cannot be parsed is renamed aside (see SetAsideDamaged) and is an empty hive too. Takes no
// lock: the file is only ever replaced whole, so a reader sees the old or the new one.
HiveDocument LoadHive(Hive hive);

// Applies `change` to the hive and writes the result, all under the hive's lock file, so that
// changes of other processes made meanwhile are kept. `change` returns false when it changed
// nothing; then nothing is written. False when the lock, the read of an existing file or the
// write fails; the file is then as it was.
bool UpdateHive(Hive hive, const std::function<bool(HiveDocument&)>& change);

}  // namespace platform::registry
