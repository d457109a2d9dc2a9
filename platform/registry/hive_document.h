#pragma once

// The contents of one hive in memory: its keys in file order, each with its values in file
// order. Names and key paths are UTF-8 and compare without regard to ASCII letter case, the
// way the registry matches them.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::registry {

// One value. A string value (type 1) holds its UTF-8 text without terminator; every other
// type holds its bytes exactly as stored.
struct HiveValue {
    std::string name;  // empty for the default value
    std::uint32_t type = 0;
    std::string data;

    friend bool operator==(const HiveValue&, const HiveValue&) = default;
};

// One key: its path below the hive's root ("Software\Dunmere", empty for the root itself).
struct HiveKey {
    std::string path;
    std::vector<HiveValue> values;

    friend bool operator==(const HiveKey&, const HiveKey&) = default;

    const HiveValue* FindValue(std::string_view name) const;
    // Replaces the value of the same name in place, or appends it.
    void SetValue(HiveValue value);
    // True when a value was removed.
    bool RemoveValue(std::string_view name);
};

// Keys are found through an index by folded path, so reading a hive of many keys costs time in
// proportion to its size.
class HiveDocument {
  public:
    const std::vector<HiveKey>& Keys() const noexcept { return m_keys; }

    const HiveKey* FindKey(std::string_view path) const;
    HiveKey* FindKey(std::string_view path);
    // The key when the document names it, else a new empty key appended at the end.
    HiveKey& FindOrAddKey(std::string_view path);
    // The same by position in Keys(), which stays valid while keys are added.
    std::size_t FindOrAddKeyIndex(std::string_view path);
    HiveKey& KeyAt(std::size_t index) { return m_keys[index]; }
    // A key exists when it is named itself or through one of its subkeys, as importing a .reg
    // file creates every parent of a key it names. The root always exists.
    bool KeyExists(std::string_view path) const;

    friend bool operator==(const HiveDocument&, const HiveDocument&) = default;

  private:
    std::vector<HiveKey> m_keys;
    std::unordered_map<std::string, std::size_t> m_byFoldedPath;
};

}  // namespace platform::registry
