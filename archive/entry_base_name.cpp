/*
 * Cuts stored entry names and names passed by callers down to their base name, walking whole
 * characters of the code page. EntryBaseName fills the buffer from the current entry and hands it
 * to BaseNameOfEntryName, which edits it and returns a view into it, so a result holds only until
 * that buffer is reused. RequestBaseName applies the last-separator step alone and changes
 * nothing.
 */
#include "archive/entry_base_name.h"

#include <algorithm>
#include <cstring>

#include "platform/bounded_string.h"
#include "platform/name_converter.h"
#include "platform/settings.h"

namespace {

// The position just after the last '\' that is a character of its own, or 0.
std::size_t AfterLastSeparator(std::string_view text, std::uint32_t codePage) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t after = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = platform::NameCharLength(bytes + i, text.size() - i, codePage);
        // In code page 932 the bytes 83 5C are one character: n is 2 and the 5C is stepped over.
        if (n == 1 && bytes[i] == '\\') {
            after = i + 1;
        }
        i += n;
    }
    return after;
}

// True when the last character of `text` is the single byte '\' or '/'.
bool EndsInSeparator(std::string_view text, std::uint32_t codePage) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    std::size_t last = 0;
    while (i < text.size()) {
        last = i;
        i += platform::NameCharLength(bytes + i, text.size() - i, codePage);
    }
    // Empty text gives a length of 0 here and so is false before bytes[last] is read.
    return i - last == 1 && (bytes[last] == '\\' || bytes[last] == '/');
}

}  // namespace

std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name, std::uint32_t codePage) {
    const std::size_t length = platform::BoundedLength(std::span<const char>(name));
    if (length == 0 || length == name.size()) {
        // An unterminated buffer is never read past its end; the readers always terminate it.
        return std::nullopt;
    }
    if (EndsInSeparator(std::string_view(name.data(), length), codePage)) {
        return std::nullopt;
    }
    // '/' is never a trail byte, so every '/' is a separator.
    std::replace(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), '/', '\\');

    std::string_view rest(name.data(), length);
    // "C:/docs/a.txt" is by now "C:\docs\a.txt"; it becomes "docs\a.txt" here and "a.txt" after
    // the last step. "C:a.txt" has no backslash after the colon and keeps its prefix.
    if (rest.size() >= 3 && rest[1] == ':' && rest[2] == '\\') {
        rest.remove_prefix(3);
    }
    while (!rest.empty() && rest.front() == '\\') {
        rest.remove_prefix(1);
    }
    rest.remove_prefix(AfterLastSeparator(rest, codePage));
    if (rest.empty() || rest == "." || rest == ".." || rest.size() > kMaxBaseNameBytes) {
        return std::nullopt;
    }
    // Characters are dropped from the front alone, so the view still ends at the buffer's NUL.
    return rest;
}

std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name) {
    return BaseNameOfEntryName(name, platform::AnsiCodePage());
}

std::optional<std::string_view> EntryBaseName(unzFile zip, archive::EntryNameBuffer& name,
                                              std::uint32_t codePage) {
    archive::ReadCurrentEntryName(zip, name);
    return BaseNameOfEntryName(name, codePage);
}

std::optional<std::string_view> EntryBaseName(unzFile zip, archive::EntryNameBuffer& name) {
    return EntryBaseName(zip, name, platform::AnsiCodePage());
}

std::string_view RequestBaseName(std::string_view name, std::uint32_t codePage) {
    // A name ending in '\' gives an empty result, not a refusal as for stored names.
    return name.substr(AfterLastSeparator(name, codePage));
}

const char* RequestBaseName(const char* name) {
    const std::string_view text(name);
    // Offsets the caller's own pointer, so the result shares its terminator and lifetime.
    return name + AfterLastSeparator(text, platform::AnsiCodePage());
}
