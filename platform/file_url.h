#pragma once

// The file URL by which a host file or folder is handed to the desktop (its default
// application, a file manager, a drop target).

#include <string>
#include <string_view>

namespace platform {

// "file://" and the absolute host path, every byte but the unreserved ones (letters, digits,
// '-', '.', '_', '~') and '/' written as %XX: names that are not UTF-8 survive as their bytes,
// and the URL holds no space, '|' or other separator of a list of URLs.
std::string FileUrlOfHostPath(std::string_view hostPath);

}  // namespace platform
