/*
 * Decides which names and key paths a hive file can hold. Wide paths are converted first, so the
 * checks see the UTF-8 form.
 */
#include "platform/registry/key_path.h"

#include "platform/text_utf.h"

namespace platform::registry {

bool IsStorableName(std::string_view utf8Name) noexcept {
    return utf8Name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

bool IsValidKeyPath(std::string_view utf8Path) noexcept {
    if (utf8Path.empty()) {
        return true;
    }
    if (!IsStorableName(utf8Path) || utf8Path.front() == '\\' || utf8Path.back() == '\\') {
        return false;
    }
    // With both ends checked above, an empty component can only show as two backslashes in a row.
    return utf8Path.find("\\\\") == std::string_view::npos;
}

std::optional<std::string> KeyPathFromWide(std::u16string_view path) {
    std::string utf8 = Utf16ToUtf8(path);
    if (!IsValidKeyPath(utf8)) {
        return std::nullopt;
    }
    return utf8;
}

}  // namespace platform::registry
