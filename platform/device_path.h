#pragma once

// Device paths: UTF-16, '\' as separator, rooted at '\'. "\My Documents" maps onto the user's
// documents folder and each storage card onto its mount point; everything else in the root is
// the host's '/'.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct StorageCard {
    std::u16string name;    // bare device name, no backslash
    std::string hostPath;   // mount point on the host
};

// The documents folder: DUNMERE_MY_DOCUMENTS, else the XDG documents directory, else ~/Documents.
std::string MyDocumentsHostPath();

// The removable volumes: DUNMERE_STORAGE_CARDS ("Name=/host/path;..."), else the mounts under
// /media/<user>/ and /run/media/<user>/.
std::vector<StorageCard> StorageCards();

// Device path to host path. A relative device path (no leading '\') is taken from the root.
std::string HostPathFromDevice(std::u16string_view devicePath);

// Host path (absolute) to device path; a path under an overlay maps to the overlay's name.
std::u16string DevicePathFromHost(std::string_view hostPath);

}  // namespace platform
