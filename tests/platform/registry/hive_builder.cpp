/*
 * Builds hive documents from tables of keys and values for the registry tests, and prints them
 * with their data in hex.
 */
#include "tests/platform/registry/hive_builder.h"

#include <iomanip>

#include "platform/registry/registry.h"

namespace registry_test {

// Rows with equal paths add to one key, because the key is looked up before it is added.
platform::registry::HiveDocument Document(const std::vector<KeyRow>& keys) {
    platform::registry::HiveDocument document;
    for (const KeyRow& row : keys) {
        auto& key = document.FindOrAddKey(row.path);
        for (const auto& value : row.values) {
            key.SetValue(value);
        }
    }
    return document;
}

platform::registry::HiveValue Sz(std::string name, std::string text) {
    return {std::move(name), platform::registry::kRegSz, std::move(text)};
}

platform::registry::HiveValue Typed(std::string name, std::uint32_t type, std::string bytes) {
    return {std::move(name), type, std::move(bytes)};
}

}  // namespace registry_test

namespace platform::registry {

// Stands in HiveDocument's namespace because GoogleTest finds it by argument-dependent lookup. The
// cast through unsigned char keeps byte ff from printing as ffffffff, and std::dec sets the stream
// back for the next type number.
void PrintTo(const HiveDocument& document, std::ostream* out) {
    for (const HiveKey& key : document.Keys()) {
        *out << "\n  [" << key.path << "]";
        for (const HiveValue& value : key.values) {
            *out << "\n    '" << value.name << "' type " << value.type << ":";
            for (const char c : value.data) {
                *out << ' ' << std::hex << std::setw(2) << std::setfill('0')
                     << static_cast<int>(static_cast<unsigned char>(c)) << std::dec;
            }
        }
    }
}

}  // namespace platform::registry
