#pragma once

// Device paths: UTF-16, '\' as separator, rooted at '\'. "\My Documents" maps onto the user's
// documents folder and each storage card onto its mount point; everything else in the root is
// the host's '/'. Overlay names match case-insensitively (ASCII letters), and a host path under
// several overlays maps to the one with the longest host path. The workspace beside the program
// is an overlay too (workspace_folder.h).
//
// Host names travel through the lossless host forms of text_utf.h, so any host name survives
// the trip to a device path and back. A host directory "/My Documents" or one named like a
// card is hidden by the overlay of that name.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::u16string_view kMyDocumentsName = u"My Documents";

struct StorageCard {
    std::u16string name;   // bare device name, no backslash
    std::string hostPath;  // mount point on the host

    friend bool operator==(const StorageCard&, const StorageCard&) = default;
};

// The documents folder: DUNMERE_MY_DOCUMENTS, else the XDG documents directory
// ($XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of user-dirs.dirs in $XDG_CONFIG_HOME or
// ~/.config), else ~/Documents. Always absolute and normalised.
std::string MyDocumentsHostPath();

// The removable volumes: DUNMERE_STORAGE_CARDS ("Name=/host/path;..."; set but empty means no
// cards), else the mounts under /media/<user>/ and /run/media/<user>/. A name may appear once
// (compared case-insensitively) and never as "My Documents"; later duplicates are dropped.
std::vector<StorageCard> StorageCards();

// The parsers behind StorageCards: the setting's text, and the text of /proc/self/mountinfo
// for the given user name. Malformed pairs (no '=', an empty name, a name holding '\' or '/',
// an empty path) are skipped.
std::vector<StorageCard> StorageCardsFromSetting(std::string_view setting);
std::vector<StorageCard> StorageCardsFromMountInfo(std::string_view mountInfo,
                                                   std::string_view userName);

// One snapshot of the overlays, for callers that map many paths in one operation.
class DeviceNamespace {
  public:
    // The overlays as the settings and mounts give them now.
    static DeviceNamespace Current();
    DeviceNamespace(std::string myDocumentsHostPath, std::vector<StorageCard> cards);

    // Device path to host path. A relative device path (no leading '\') is taken from the root;
    // "." and ".." are resolved lexically and never climb above the root.
    std::string HostPath(std::u16string_view devicePath) const;
    // Host path to device path; a relative host path is taken from the working directory.
    std::u16string DevicePath(std::string_view hostPath) const;

    // The workspace overlay (workspace_folder.h): the device path `devicePath` and everything
    // below it lead to `hostPath`. Current() sets it from the program's path.
    void SetWorkspace(std::u16string_view devicePath, std::string hostPath);

    const std::string& MyDocuments() const { return m_myDocuments; }
    const std::vector<StorageCard>& Cards() const { return m_cards; }

  private:
    bool InWorkspace(const std::vector<std::u16string_view>& components) const;

    std::string m_myDocuments;
    std::vector<StorageCard> m_cards;
    std::vector<std::u16string> m_workspaceComponents;  // none: no workspace overlay
    std::string m_workspaceHost;
};

// The free forms take a fresh snapshot on every call.
std::string HostPathFromDevice(std::u16string_view devicePath);
std::u16string DevicePathFromHost(std::string_view hostPath);

// The device path of the entry `devicePath` names, spelled as the file system holds it: names
// match without regard to letter case, so a typed "\A3.ZIP" is "\a3.zip" when that file exists.
// Unchanged when no entry matches.
std::u16string ExistingDevicePath(std::u16string_view devicePath);

}  // namespace platform
