#include "platform/device_path.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <optional>

#include "platform/ascii_fold.h"
#include "platform/host_entry.h"
#include "platform/path_components.h"
#include "platform/program_path.h"
#include "platform/settings.h"
#include "platform/stored_host_name.h"
#include "platform/text_utf.h"
#include "platform/unique_fd.h"
#include "platform/workspace_folder.h"

namespace platform {
namespace {

// True when `prefix` (components of an overlay's host path) begins `path`, whole components.
bool StartsWithComponents(const std::vector<std::string_view>& path,
                          const std::vector<std::string_view>& prefix) {
    // Keeps path[i] in range below. Comparing whole components stops "/media/card" from claiming
    // "/media/cardinal".
    if (prefix.size() > path.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (path[i] != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Where the workspace leads while its folder may not be used (another user's, a link, open to
// others): below a character device, so every creation, enumeration and deletion there fails
// with ENOTDIR and the refused folder is never touched.
constexpr std::string_view kRefusedWorkspace = "/dev/null/refused-workspace";

// What the overlays follow from, besides the mount table: the settings they read, the program
// path a driver set and the workspace's host path. Reading these costs a few lookups, where
// computing the overlays costs path work, files read and system calls.
struct OverlaySources {
    std::array<std::optional<std::string>, 6> settings;
    std::u16string programPathSet;
    std::string workspaceHost;

    friend bool operator==(const OverlaySources&, const OverlaySources&) = default;

    static OverlaySources Now() {
        static constexpr std::array<const char*, 6> kSettings = {
            "DUNMERE_MY_DOCUMENTS", "DUNMERE_STORAGE_CARDS", "XDG_DOCUMENTS_DIR",
            "XDG_CONFIG_HOME",      "XDG_CACHE_HOME",        "HOME"};
        OverlaySources sources;
        for (std::size_t i = 0; i < kSettings.size(); ++i) {
            sources.settings[i] = Setting(kSettings[i]);
        }
        sources.programPathSet = ProgramPathSet();
        sources.workspaceHost = WorkspaceHostPath();
        return sources;
    }
    bool CardsFromMounts() const { return !settings[1].has_value(); }
};

// Tells whether the mount table may have changed since it was last asked: the kernel flags
// /proc/self/mountinfo for poll at every mount and unmount, so a card put in while the program
// runs is seen at the next look.
class MountWatch {
  public:
    bool Changed() {
        if (!m_fd.Valid()) {
            m_fd = UniqueFd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
            return true;
        }
        pollfd watched{m_fd.Get(), POLLPRI, 0};
        return ::poll(&watched, 1, 0) != 0;
    }

  private:
    UniqueFd m_fd;
};

// The overlays computed once for a set of sources and kept while those hold, in both forms of
// the workspace overlay: its folder, or the refused place when the folder may not be used.
struct OverlayCache {
    std::mutex mutex;
    std::optional<OverlaySources> sources;
    std::optional<DeviceNamespace> usable;
    std::optional<DeviceNamespace> refused;
    MountWatch mounts;
};

OverlayCache& Overlays() {
    static OverlayCache cache;
    return cache;
}

}  // namespace

DeviceNamespace DeviceNamespace::Current() {
    OverlaySources sources = OverlaySources::Now();
    OverlayCache& cache = Overlays();
    // Whether the workspace folder may be used is examined every time: it is the state of a
    // folder on disk, which may change under the program.
    const bool refused = WorkspaceRefusal().has_value();
    std::lock_guard lock(cache.mutex);
    const bool mountsChanged = sources.CardsFromMounts() && cache.mounts.Changed();
    if (!cache.sources || !(*cache.sources == sources) || mountsChanged) {
        DeviceNamespace ns(MyDocumentsHostPath(), StorageCards());
        // The program's folder is found through the overlays so far: the workspace lies beside
        // it.
        const std::u16string workspace = WorkspaceDevicePath(ProgramPath(ns));
        cache.usable = ns;
        cache.refused = ns;
        if (!workspace.empty()) {
            cache.usable->SetWorkspace(workspace, sources.workspaceHost);
            cache.refused->SetWorkspace(workspace, std::string(kRefusedWorkspace));
        }
        cache.sources = std::move(sources);
    }
    return refused ? *cache.refused : *cache.usable;
}

void DeviceNamespace::SetWorkspace(std::u16string_view devicePath, std::string hostPath) {
    m_workspaceComponents.clear();
    // The components are views, so they are copied into strings the snapshot owns. A path without
    // components, such as the root, leaves the list empty, which switches the overlay off.
    for (const auto component : DeviceComponents(devicePath)) {
        m_workspaceComponents.emplace_back(component);
    }
    m_workspaceHost = NormalizedHostPath(hostPath);
}

bool DeviceNamespace::InWorkspace(const std::vector<std::u16string_view>& components) const {
    // With no workspace set the loop below would run zero times and accept any path, hence the
    // test for empty. The workspace folder itself counts as inside.
    if (m_workspaceComponents.empty() || components.size() < m_workspaceComponents.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_workspaceComponents.size(); ++i) {
        if (!EqualsNoCaseAscii(components[i], m_workspaceComponents[i])) {
            return false;
        }
    }
    return true;
}

DeviceNamespace::DeviceNamespace(std::string myDocumentsHostPath, std::vector<StorageCard> cards)
    : m_myDocuments(NormalizedHostPath(myDocumentsHostPath)), m_cards(std::move(cards)) {
    // DevicePath compares these paths component by component with a normalised path, so they need
    // the same form.
    for (auto& card : m_cards) {
        card.hostPath = NormalizedHostPath(card.hostPath);
    }
}

std::string DeviceNamespace::HostPath(std::u16string_view devicePath) const {
    const auto components = DeviceComponents(devicePath);
    std::string host;
    std::size_t first = 0;
    // Tested first because the workspace can lie below the documents folder or a card, whose name
    // would otherwise match components[0] and take the path.
    if (InWorkspace(components)) {
        host = m_workspaceHost;
        first = m_workspaceComponents.size();
    } else if (!components.empty()) {
        if (EqualsNoCaseAscii(components[0], kMyDocumentsName)) {
            host = m_myDocuments;
            first = 1;
        } else {
            for (const auto& card : m_cards) {
                if (EqualsNoCaseAscii(components[0], card.name)) {
                    host = card.hostPath;
                    first = 1;
                    break;
                }
            }
        }
    }
    // No overlay took the path: `first` is still 0, so all its components go below the host's
    // root.
    if (host.empty()) {
        host.assign(1, '/');
    }
    // With a card "Card" at /media/u/card, "\Card\a\b" starts from that mount point with `first`
    // at 1, and the stored forms of "a" and "b" are joined to it.
    for (std::size_t i = first; i < components.size(); ++i) {
        host = JoinHostPath(std::move(host), StoredHostName(components[i]));
    }
    return host;
}

std::u16string DeviceNamespace::DevicePath(std::string_view hostPath) const {
    const std::string normalized = NormalizedHostPath(hostPath);
    const auto components = HostComponents(normalized);

    // The overlay with the longest host path that holds this path, if any, and the device
    // components it stands for.
    std::vector<std::u16string_view> overlayDevice;
    std::size_t overlayDepth = 0;
    bool found = false;
    const auto consider = [&](std::vector<std::u16string_view> device,
                              const std::string& overlayPath) {
        const auto overlay = HostComponents(overlayPath);
        // `!found` lets in an overlay mounted at "/", which has no components and so never exceeds
        // depth 0. Between equal depths the one considered first stays: documents, then cards in
        // order, then the workspace.
        if (StartsWithComponents(components, overlay) &&
            (!found || overlay.size() > overlayDepth)) {
            overlayDevice = std::move(device);
            overlayDepth = overlay.size();
            found = true;
        }
    };
    consider({kMyDocumentsName}, m_myDocuments);
    // By reference, since the view of card.name is kept in overlayDevice after the loop and must
    // point into m_cards.
    for (const auto& card : m_cards) {
        consider({card.name}, card.hostPath);
    }
    if (!m_workspaceComponents.empty()) {
        consider({m_workspaceComponents.begin(), m_workspaceComponents.end()}, m_workspaceHost);
    }

    std::u16string device;
    std::size_t first = 0;
    if (found) {
        for (const auto component : overlayDevice) {
            device.push_back(u'\\');
            device.append(component);
        }
        // Skips the host components the overlay stands for: for /media/u/card/a and a card at
        // /media/u/card the depth is 3, so only "a" follows the card's name.
        first = overlayDepth;
    }
    for (std::size_t i = first; i < components.size(); ++i) {
        device.push_back(u'\\');
        device.append(HostBytesToUtf16(components[i]));
    }
    return device.empty() ? std::u16string(u"\\") : device;
}

std::string HostPathFromDevice(std::u16string_view devicePath) {
    return DeviceNamespace::Current().HostPath(devicePath);
}

std::u16string DevicePathFromHost(std::string_view hostPath) {
    return DeviceNamespace::Current().DevicePath(hostPath);
}

std::u16string ExistingDevicePath(std::u16string_view devicePath) {
    // One snapshot serves both directions, so a mount that changes in between cannot pair one set
    // of overlays with another.
    const DeviceNamespace ns = DeviceNamespace::Current();
    const std::string host = ResolveHostPathNoCase(ns.HostPath(devicePath));
    struct stat info {};
    // lstat does not follow a link in the last place, so a dangling link still counts as an
    // existing entry.
    if (lstat(host.c_str(), &info) != 0) {
        return std::u16string(devicePath);
    }
    return ns.DevicePath(host);
}

}  // namespace platform
