#pragma once

// Handing a file or a folder to the desktop (its default application, the file manager), and
// the texts of the view's boxes that carry a name or a count.

#include <string>
#include <string_view>
#include <vector>

namespace view {

// The file URL of a device path's host file or folder.
std::string FileUrlOfDevicePath(std::u16string_view devicePath);

// Hands the file or folder at `devicePath` to the desktop through the modal host. On failure
// shows the error box of string `failureText`, whose "%s" becomes `shownName`; false then.
bool HandToDesktop(std::u16string_view devicePath, std::uint32_t failureText,
                   std::u16string_view shownName);

// `pattern` with each "%d" replaced by the next of `counts`, and each "%s" by `text`.
std::u16string FormatText(std::u16string_view pattern, const std::vector<std::uint64_t>& counts,
                          std::u16string_view text = {});

}  // namespace view
