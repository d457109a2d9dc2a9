#include "platform/file_ops.h"

namespace platform {

// Placeholders until the operations land.
bool DeleteFile(std::u16string_view) {
    return false;
}
bool RemoveDirectory(std::u16string_view) {
    return false;
}
bool CreateDirectory(std::u16string_view) {
    return false;
}

}  // namespace platform
