/*
 * Changes a hive by giving UpdateHive a function that edits the document read under the lock.
 * Paths, and the names to be set, are checked before that, so a bad argument fails without
 * touching the file.
 */
#include <algorithm>

#include "platform/registry/hive_file.h"
#include "platform/registry/key_path.h"
#include "platform/registry/registry.h"
#include "platform/text_utf.h"

namespace platform::registry {

bool SetStringValues(Hive hive, std::u16string_view subKey,
                     const std::vector<std::pair<std::u16string, std::u16string>>& values) {
    const auto path = KeyPathFromWide(subKey);
    if (!path) {
        return false;
    }
    std::vector<HiveValue> converted;
    converted.reserve(values.size());
    for (const auto& [name, text] : values) {
        HiveValue value{Utf16ToUtf8(name), kRegSz, Utf16ToUtf8(text)};
        if (!IsStorableName(value.name)) {
            return false;
        }
        converted.push_back(std::move(value));
    }
    return UpdateHive(hive, [&](HiveDocument& document) {
        HiveKey& key = document.FindOrAddKey(*path);
        for (const HiveValue& value : converted) {
            key.SetValue(value);
        }
        // The file is written even when the values are the same as before, and an empty list still
        // creates the key.
        return true;
    });
}

bool DeleteValues(Hive hive, std::u16string_view subKey, const std::vector<std::u16string>& names) {
    const auto path = KeyPathFromWide(subKey);
    if (!path) {
        return false;
    }
    return UpdateHive(hive, [&](HiveDocument& document) {
        HiveKey* key = document.FindKey(*path);
        if (key == nullptr) {
            return false;
        }
        bool removed = false;
        for (const std::u16string& name : names) {
            // RemoveValue stands on the left so that it runs for each name; the other way round,
            // || would skip the names after the first one removed.
            removed = key->RemoveValue(Utf16ToUtf8(name)) || removed;
        }
        return removed;
    });
}

}  // namespace platform::registry
