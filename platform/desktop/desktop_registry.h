#pragma once

// The desktop registry calls in their byte-string form, over the hive files of
// platform/registry. Key names and string values are UTF-8, the host's system code page.
// An open key is a snapshot taken when it was opened; nothing here writes.

#include <memory>

#include "platform/desktop/desktop_types.h"

namespace platform::desktop {

struct DesktopKey;
using HKEY = const DesktopKey*;

// The two roots; they are always open and closing them does nothing.
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

// Opens `subKey` below `key` (a root or an open key; null or empty names `key` itself).
// Options must be 0; the access mask is accepted as given, since every key here is read-only.
// ERROR_FILE_NOT_FOUND when the key does not exist, and then *result is null.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);

// Reads a value of `key` (null or empty name: the default value), with the size rules of
// platform::registry::Key::QueryValueA: a string comes back with its terminator; data too
// small gives ERROR_MORE_DATA and the size needed. `reserved` must be null.
LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

LONG RegCloseKey(HKEY key);

// Owner of an open key, closing it when it goes.
struct RegKeyCloser {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};
using UniqueHkey = std::unique_ptr<const DesktopKey, RegKeyCloser>;

}  // namespace platform::desktop
