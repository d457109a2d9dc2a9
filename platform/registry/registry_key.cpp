/*
 * Serves reads from a copy: Key::Open takes one key's values out of the loaded hive, and the
 * queries work on those alone, so an open Key does not see later writes. Both query forms look the
 * value up with Find, settle its bytes and terminator, and leave the size rules to CopyOut.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ascii_fold.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/key_path.h"
#include "platform/registry/registry.h"
#include "platform/text_utf.h"

namespace platform::registry {
namespace {

// Copies `bytes` out under the size rules of the queries (see registry.h).
long CopyOut(const HiveValue& value, const void* bytes, std::size_t count, std::uint32_t* type,
             void* data, std::uint32_t* size) {
    if (data != nullptr && size == nullptr) {
        return kErrorInvalidParameter;
    }
    if (type != nullptr) {
        *type = value.type;
    }
    if (size == nullptr) {
        return kErrorSuccess;
    }
    // Read before *size is overwritten; otherwise the needed size would be compared with itself
    // and every buffer would seem large enough.
    const std::uint32_t capacity = *size;
    *size = static_cast<std::uint32_t>(count);
    if (data == nullptr) {
        return kErrorSuccess;
    }
    // By now *type and *size are set, so the caller can retry with a larger buffer.
    if (capacity < count) {
        return kErrorMoreData;
    }
    if (count > 0) {
        std::memcpy(data, bytes, count);
    }
    return kErrorSuccess;
}

}  // namespace

std::optional<Key> Key::Open(Hive hive, std::u16string_view subKey) {
    const auto path = KeyPathFromWide(subKey);
    if (!path) {
        return std::nullopt;
    }
    const std::shared_ptr<const HiveDocument> document = LoadHive(hive);
    if (!document->KeyExists(*path)) {
        return std::nullopt;
    }
    const HiveKey* key = document->FindKey(*path);
    // A key known only through its subkeys has no entry of its own and opens with no values.
    return Key(key != nullptr ? key->values : std::vector<HiveValue>{});
}

const HiveValue* Key::Find(std::string_view utf8Name) const {
    const auto it = std::find_if(m_values.begin(), m_values.end(), [&](const HiveValue& v) {
        return EqualsNoCaseAscii(v.name, utf8Name);
    });
    return it == m_values.end() ? nullptr : &*it;
}

long Key::QueryValueW(std::u16string_view name, std::uint32_t* type, void* data,
                      std::uint32_t* size) const {
    const HiveValue* value = Find(Utf16ToUtf8(name));
    if (value == nullptr) {
        return kErrorFileNotFound;
    }
    if (value->type != kRegSz) {
        return CopyOut(*value, value->data.data(), value->data.size(), type, data, size);
    }
    const std::u16string text = Utf8ToUtf16(value->data);
    // Sizes count bytes, so "abc" needs (3 + 1) * 2 = 8.
    return CopyOut(*value, text.c_str(), (text.size() + 1) * sizeof(char16_t), type, data, size);
}

long Key::QueryValueA(std::string_view name, std::uint32_t* type, void* data,
                      std::uint32_t* size) const {
    const HiveValue* value = Find(name);
    if (value == nullptr) {
        return kErrorFileNotFound;
    }
    const bool terminated = value->type == kRegSz;
    // c_str() has a NUL after the last character, so one byte past size() may be read.
    return CopyOut(*value, value->data.c_str(), value->data.size() + (terminated ? 1 : 0), type,
                   data, size);
}

}  // namespace platform::registry
