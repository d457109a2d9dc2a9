#include "platform/file_search.h"

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/ascii_fold.h"
#include "platform/device_path.h"
#include "platform/directory_handle.h"
#include "platform/host_entry.h"
#include "platform/path_components.h"
#include "platform/text_utf.h"
#include "platform/unique_dir.h"
#include "platform/wildcard.h"

namespace platform {
namespace {

constexpr std::uint32_t kAttrStorageCard = kAttrDirectory | kAttrTemporary;

// One entry while the enumeration is sorted: small, so that a directory of a hundred thousand
// names costs a few megabytes until the records are made, not the records twice over.
struct Found {
    std::string sortKey;  // the name as host bytes
    std::u16string name;
    std::uint32_t attributes = 0;
    HostEntry entry;
};

// An entry for `name`, or none when the name does not fit the record's buffer (a truncated
// name would point at another entry).
std::optional<Found> MakeFound(std::u16string name, std::string sortKey, std::uint32_t attributes,
                               const HostEntry& entry) {
    if (name.size() >= kMaxPath) {
        return std::nullopt;
    }
    return Found{std::move(sortKey), std::move(name), attributes, entry};
}

FindData RecordOf(const Found& found) {
    FindData data;
    CopyBounded(data.cFileName, std::u16string_view(found.name));
    data.dwFileAttributes = found.attributes;
    data.lastWriteTime = found.entry.lastWriteTime;
    data.fileSize = (found.attributes & kAttrDirectory) != 0 ? 0 : found.entry.size;
    return data;
}

// "My Documents" and the cards that are present, as root entries; each is a directory on the
// host, so an overlay whose folder is missing is not listed.
struct Overlay {
    std::u16string_view name;
    const std::string* hostPath;
    std::uint32_t attributes;
};

std::vector<Overlay> RootOverlays(const DeviceNamespace& ns) {
    std::vector<Overlay> overlays;
    overlays.push_back({kMyDocumentsName, &ns.MyDocuments(), kAttrDirectory});
    for (const auto& card : ns.Cards()) {
        overlays.push_back({card.name, &card.hostPath, kAttrStorageCard});
    }
    return overlays;
}

std::optional<Found> OverlayEntry(const Overlay& overlay) {
    const auto entry = ExamineHostPath(*overlay.hostPath);
    if (!entry || (entry->attributes & kAttrDirectory) == 0) {
        return std::nullopt;
    }
    return MakeFound(std::u16string(overlay.name), Utf16ToHostBytes(overlay.name),
                     overlay.attributes, *entry);
}

std::u16string JoinDevice(const std::vector<std::u16string_view>& components, std::size_t count) {
    std::u16string path = u"\\";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            path.push_back(u'\\');
        }
        path.append(components[i]);
    }
    return path;
}

// A pattern without wildcards: that one entry, under the name the file system holds.
std::vector<Found> FindOne(const DeviceNamespace& ns,
                           const std::vector<std::u16string_view>& components) {
    if (components.size() == 1) {
        for (const auto& overlay : RootOverlays(ns)) {
            if (EqualsNoCaseAscii(components[0], overlay.name)) {
                if (auto found = OverlayEntry(overlay)) {
                    return {std::move(*found)};
                }
                return {};
            }
        }
    }
    const std::string host =
        ResolveHostPathNoCase(ns.HostPath(JoinDevice(components, components.size())));
    const auto entry = ExamineHostPath(host);
    if (!entry) {
        return {};
    }
    const auto hostName = HostComponents(host);
    if (hostName.empty()) {
        return {};
    }
    auto found = MakeFound(HostBytesToUtf16(hostName.back()), {}, entry->attributes, *entry);
    if (!found) {
        return {};
    }
    return {std::move(*found)};
}

// The entries of the open stream `dir` that match `leaf`, except those an overlay hides.
void Collect(DIR* dir, std::u16string_view leaf, const std::vector<Overlay>& overlays,
             std::vector<Found>& found) {
    const int dirFd = dirfd(dir);
    while (const dirent* e = readdir(dir)) {
        const std::string hostName(e->d_name);
        if (hostName == "." || hostName == "..") {
            continue;
        }
        std::u16string name = HostBytesToUtf16(hostName);
        // An overlay hides a host entry of its name, since its device path leads there.
        const bool hidden = std::any_of(overlays.begin(), overlays.end(), [&](const auto& o) {
            return EqualsNoCaseAscii(o.name, name);
        });
        if (hidden || !MatchesWildcard(leaf, name)) {
            continue;
        }
        const auto entry = ExamineHostEntry(dirFd, hostName);
        if (!entry) {
            continue;  // gone since it was listed
        }
        if (auto record = MakeFound(std::move(name), hostName, entry->attributes, *entry)) {
            found.push_back(std::move(*record));
        }
    }
}

void SortFound(std::vector<Found>& found) {
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return HostNameLess(a.sortKey, b.sortKey); });
}

void Visit(const std::vector<Found>& found, const std::function<bool(const FindData&)>& visit) {
    for (const auto& f : found) {
        if (!visit(RecordOf(f))) {
            return;
        }
    }
}

// Every entry matching `pattern`, in enumeration order, in the small form.
std::vector<Found> Enumerate(std::u16string_view pattern, const DeviceNamespace& ns) {
    if (DevicePathEndsInDirectory(pattern)) {
        return {};
    }
    const auto components = DeviceComponents(pattern);
    if (components.empty()) {
        return {};
    }
    const std::u16string_view leaf = components.back();
    if (!HasWildcards(leaf)) {
        return FindOne(ns, components);
    }

    const bool isRoot = components.size() == 1;
    const std::vector<Overlay> overlays = isRoot ? RootOverlays(ns) : std::vector<Overlay>{};
    std::vector<Found> found;
    for (const auto& overlay : overlays) {
        if (MatchesWildcard(leaf, overlay.name)) {
            if (auto entry = OverlayEntry(overlay)) {
                found.push_back(std::move(*entry));
            }
        }
    }

    const std::string hostDir =
        ResolveHostPathNoCase(ns.HostPath(JoinDevice(components, components.size() - 1)));
    if (UniqueDir dir = OpenHostDirectory(hostDir)) {
        Collect(dir.get(), leaf, overlays, found);
    } else if (found.empty()) {
        return {};
    }
    SortFound(found);
    return found;
}

}  // namespace

std::vector<FindData> FindAll(std::u16string_view pattern) {
    return FindAll(pattern, DeviceNamespace::Current());
}

std::vector<FindData> FindAll(std::u16string_view pattern, const DeviceNamespace& ns) {
    const std::vector<Found> found = Enumerate(pattern, ns);
    std::vector<FindData> result;
    result.reserve(found.size());
    for (const auto& f : found) {
        result.push_back(RecordOf(f));
    }
    return result;
}

void ForEachFound(std::u16string_view pattern, const DeviceNamespace& ns,
                  const std::function<bool(const FindData&)>& visit) {
    Visit(Enumerate(pattern, ns), visit);
}

void ForEachFoundIn(const DirectoryHandle& directory, std::u16string_view leaf,
                    const std::function<bool(const FindData&)>& visit) {
    UniqueDir dir = directory.Entries();
    if (!dir) {
        return;
    }
    std::vector<Found> found;
    Collect(dir.get(), leaf, {}, found);
    dir.reset();
    SortFound(found);
    Visit(found, visit);
}

std::optional<FileSearch> FileSearch::Start(std::u16string_view pattern, FindData& first) {
    auto entries = FindAll(pattern);
    if (entries.empty()) {
        return std::nullopt;
    }
    first = entries.front();
    return FileSearch(std::move(entries));
}

bool FileSearch::Next(FindData& next) {
    if (m_next >= m_entries.size()) {
        return false;
    }
    next = m_entries[m_next++];
    return true;
}

}  // namespace platform
