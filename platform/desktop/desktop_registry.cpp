/*
 * Maps the desktop's registry calls onto registry::Key. Opening joins the subkey to its parent's
 * path and puts a snapshot on the heap, queries read that snapshot, and closing deletes it. The
 * two roots are static objects without a snapshot, so query and close recognise them by address.
 */
#include "platform/desktop/desktop_registry.h"

#include <optional>
#include <string>

#include "platform/registry/registry.h"
#include "platform/text_utf.h"

namespace platform::desktop {

struct DesktopKey {
    registry::Hive hive;
    std::string path;  // below the hive's root, UTF-8
    // The snapshot of an open key; the roots read theirs at each query.
    std::optional<registry::Key> snapshot;
};

namespace {

const DesktopKey kCurrentUserRoot{registry::Hive::CurrentUser, {}, std::nullopt};
const DesktopKey kLocalMachineRoot{registry::Hive::LocalMachine, {}, std::nullopt};

bool IsRoot(HKEY key) {
    return key == &kCurrentUserRoot || key == &kLocalMachineRoot;
}

}  // namespace

const HKEY HKEY_CURRENT_USER = &kCurrentUserRoot;
const HKEY HKEY_LOCAL_MACHINE = &kLocalMachineRoot;

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM /*access*/, HKEY* result) {
    // Tested first because the next step writes through it; every later failure then leaves a null
    // handle behind.
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (options != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    std::string path = key->path;
    if (subKey != nullptr && *subKey != '\0') {
        // Below a key with path A, subkey B becomes A\B; below a root, whose path is empty, it is
        // just B with no leading separator.
        path += path.empty() ? subKey : std::string("\\") + subKey;
    }
    auto snapshot = registry::Key::Open(key->hive, Utf8ToUtf16(path));
    if (!snapshot) {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = new DesktopKey{key->hive, std::move(path), std::move(snapshot)};
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size) {
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    if (reserved != nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // A string_view must not be built from a null pointer.
    const std::string_view valueName = name != nullptr ? name : "";
    if (IsRoot(key)) {
        const auto root = registry::Key::Open(key->hive, u"");
        return root ? root->QueryValueA(valueName, type, data, size) : ERROR_FILE_NOT_FOUND;
    }
    // Dereferenced unchecked: a key that is no root comes from RegOpenKeyExA, which creates one
    // only once its snapshot exists.
    return key->snapshot->QueryValueA(valueName, type, data, size);
}

LONG RegCloseKey(HKEY key) {
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // The roots were not allocated with new and must never reach delete.
    if (!IsRoot(key)) {
        delete key;
    }
    return ERROR_SUCCESS;
}

}  // namespace platform::desktop
