#include "archive/entry_base_name.h"

#include <algorithm>
#include <cstring>

#include "platform/bounded_string.h"

std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name) {
    const std::size_t length = platform::BoundedLength(std::span<const char>(name));
    if (length == 0 || length == name.size()) {
        // An unterminated buffer is never read past its end; the readers always terminate it.
        return std::nullopt;
    }
    const char last = name[length - 1];
    if (last == '\\' || last == '/') {
        return std::nullopt;
    }
    std::replace(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), '/', '\\');

    std::string_view rest(name.data(), length);
    if (rest.size() >= 3 && rest[1] == ':' && rest[2] == '\\') {
        rest.remove_prefix(3);
    }
    while (!rest.empty() && rest.front() == '\\') {
        rest.remove_prefix(1);
    }
    const std::size_t separator = rest.rfind('\\');
    if (separator != std::string_view::npos) {
        rest.remove_prefix(separator + 1);
    }
    return rest;
}

std::optional<std::string_view> EntryBaseName(unzFile zip, archive::EntryNameBuffer& name) {
    archive::ReadCurrentEntryName(zip, name);
    return BaseNameOfEntryName(name);
}

const char* RequestBaseName(const char* name) {
    const char* separator = std::strrchr(name, '\\');
    return separator != nullptr ? separator + 1 : name;
}
