#pragma once

// Documents written as tables, and a readable print of them for failure messages.

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry/hive_document.h"

namespace registry_test {

struct KeyRow {
    std::string path;
    std::vector<platform::registry::HiveValue> values;
};

platform::registry::HiveDocument Document(const std::vector<KeyRow>& keys);

// The value as the document holds a string: its UTF-8 text without terminator.
platform::registry::HiveValue Sz(std::string name, std::string text);
platform::registry::HiveValue Typed(std::string name, std::uint32_t type, std::string bytes);

}  // namespace registry_test

namespace platform::registry {

void PrintTo(const HiveDocument& document, std::ostream* out);

}  // namespace platform::registry
