/*
 * Holds a hive's keys in a vector and finds them through a map from folded path to position.
 * FindOrAddKeyIndex adds to both together, which keeps them in step. Callers that get a mutable
 * key must leave its path alone, or the map no longer matches it. The values of a key have no
 * index and are searched in order.
 */
#include "platform/registry/hive_document.h"

#include <algorithm>
#include <utility>

#include "platform/ascii_fold.h"

namespace platform::registry {

// The pointer goes into `values`, so adding or removing a value can invalidate it.
const HiveValue* HiveKey::FindValue(std::string_view name) const {
    const auto it = std::find_if(values.begin(), values.end(), [&](const HiveValue& v) {
        return EqualsNoCaseAscii(v.name, name);
    });
    return it == values.end() ? nullptr : &*it;
}

void HiveKey::SetValue(HiveValue value) {
    const auto it = std::find_if(values.begin(), values.end(), [&](const HiveValue& v) {
        return EqualsNoCaseAscii(v.name, value.name);
    });
    if (it == values.end()) {
        values.push_back(std::move(value));
        return;
    }
    // The stored name keeps its spelling, as the registry keeps a value's first spelling.
    it->type = value.type;
    it->data = std::move(value.data);
}

bool HiveKey::RemoveValue(std::string_view name) {
    const auto it = std::find_if(values.begin(), values.end(), [&](const HiveValue& v) {
        return EqualsNoCaseAscii(v.name, name);
    });
    if (it == values.end()) {
        return false;
    }
    values.erase(it);
    return true;
}

const HiveKey* HiveDocument::FindKey(std::string_view path) const {
    const auto it = m_byFoldedPath.find(FoldedAscii(path));
    return it == m_byFoldedPath.end() ? nullptr : &m_keys[it->second];
}

HiveKey* HiveDocument::FindKey(std::string_view path) {
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<HiveKey*>(std::as_const(*this).FindKey(path));
}

std::size_t HiveDocument::FindOrAddKeyIndex(std::string_view path) {
    // The size is taken before the push, so with three keys a new one gets index 3, its place
    // after push_back.
    const auto [it, added] = m_byFoldedPath.try_emplace(FoldedAscii(path), m_keys.size());
    if (added) {
        m_keys.push_back(HiveKey{std::string(path), {}});
    }
    return it->second;
}

// The reference lasts only until another key is added, as the vector may then move its keys.
HiveKey& HiveDocument::FindOrAddKey(std::string_view path) {
    return m_keys[FindOrAddKeyIndex(path)];
}

bool HiveDocument::KeyExists(std::string_view path) const {
    if (path.empty()) {
        return true;
    }
    // The map knows only whole paths, so parents need a scan. "Software" matches
    // "Software\Dunmere" but not "Software2", because a backslash must follow the prefix.
    return std::any_of(m_keys.begin(), m_keys.end(), [&](const HiveKey& k) {
        if (k.path.size() < path.size() ||
            !EqualsNoCaseAscii(k.path.substr(0, path.size()), path)) {
            return false;
        }
        return k.path.size() == path.size() || k.path[path.size()] == '\\';
    });
}

}  // namespace platform::registry
