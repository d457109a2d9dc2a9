#include "platform/device_path.h"

namespace platform {

// Placeholders until the mapping lands.
std::string MyDocumentsHostPath() {
    return {};
}
std::vector<StorageCard> StorageCards() {
    return {};
}
std::string HostPathFromDevice(std::u16string_view) {
    return {};
}
std::u16string DevicePathFromHost(std::string_view) {
    return {};
}

}  // namespace platform
