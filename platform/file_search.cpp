#include "platform/file_search.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/ascii_fold.h"
#include "platform/device_path.h"
#include "platform/directory_handle.h"
#include "platform/host_entry.h"
#include "platform/host_name_key.h"
#include "platform/path_components.h"
#include "platform/stored_host_name.h"
#include "platform/text_utf.h"
#include "platform/unique_dir.h"
#include "platform/wildcard.h"

namespace platform {
namespace {

// The entries of one enumeration while it is sorted: each name once, as host bytes in one
// buffer, and a small record per entry, so that a directory of a hundred thousand names costs a
// few megabytes until the records are made, not the records twice over.
class FoundList {
  public:
    // Keeps `hostName` and returns where it is kept.
    std::uint32_t KeepName(std::string_view hostName) {
        const auto offset = static_cast<std::uint32_t>(m_names.size());
        m_names.append(hostName);
        return offset;
    }
    std::string_view NameAt(std::uint32_t offset, std::uint32_t length) const {
        return std::string_view(m_names).substr(offset, length);
    }
    void Reserve(std::size_t more, std::size_t examined) {
        m_found.reserve(m_found.size() + more);
        m_examined.reserve(m_examined.size() + examined);
    }
    void Add(std::uint32_t nameOffset, std::uint32_t nameLength, std::uint32_t attributes,
             const HostEntry& entry) {
        m_found.push_back(
            {nameOffset, nameLength, attributes, static_cast<std::uint32_t>(m_examined.size())});
        m_examined.push_back(entry);
    }
    // An entry that was not examined: its record has no time and no size.
    void AddUnexamined(std::uint32_t nameOffset, std::uint32_t nameLength,
                       std::uint32_t attributes) {
        m_found.push_back({nameOffset, nameLength, attributes, kUnexamined});
    }
    // The device name of the name kept at `offset`, when it is not the host name read as text:
    // the whole name recorded on a shortened name. Few entries have one.
    void Record(std::uint32_t offset, std::u16string deviceName) {
        m_recorded.emplace(offset, std::move(deviceName));
    }
    void AddRecorded(std::string_view hostName, std::u16string deviceName, std::uint32_t attributes,
                     const HostEntry& entry) {
        if (deviceName.size() < kMaxPath) {
            const std::uint32_t offset = KeepName(hostName);
            Record(offset, std::move(deviceName));
            Add(offset, static_cast<std::uint32_t>(hostName.size()), attributes, entry);
        }
    }
    // An entry named `hostName`, unless its device name does not fit the record's buffer (a
    // truncated name would point at another entry).
    void Add(std::string_view hostName, std::size_t wideLength, std::uint32_t attributes,
             const HostEntry& entry) {
        if (wideLength < kMaxPath) {
            Add(KeepName(hostName), static_cast<std::uint32_t>(hostName.size()), attributes, entry);
        }
    }

    bool Empty() const { return m_found.empty(); }
    std::size_t Size() const { return m_found.size(); }

    void Sort() {
        // Each name's keys are made once; only names whose sixteen first folded bytes tie are
        // read again.
        struct Keyed {
            std::uint64_t first;
            std::uint64_t second;
            Found found;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(m_found.size());
        for (const Found& found : m_found) {
            const std::string_view name = NameOf(found);
            keyed.push_back({HostNameKey(name, 0), HostNameKey(name, 8), found});
        }
        std::sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
            if (a.first != b.first) {
                return a.first < b.first;
            }
            if (a.second != b.second) {
                return a.second < b.second;
            }
            return HostNameLess(NameOf(a.found), NameOf(b.found));
        });
        std::transform(keyed.begin(), keyed.end(), m_found.begin(),
                       [](const Keyed& k) { return k.found; });
    }

    // Hands each record to `visit` in order until it returns false. One record is rewritten for
    // each entry, the end of a longer name before it cleared, so that it holds what a record
    // made afresh would.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        FindData data;
        std::size_t length = 0;
        for (const Found& found : m_found) {
            const std::size_t previous = length;
            length = Fill(found, data);
            if (previous > length) {
                std::fill_n(data.cFileName.begin() + length, previous - length, u'\0');
            }
            if (!visit(data)) {
                return;
            }
        }
    }

  private:
    // Sixteen bytes an entry; what an examination gave is kept apart, so that a listing of plain
    // files that examines none of them holds no room for it.
    struct Found {
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        std::uint32_t attributes;
        std::uint32_t examined;  // in m_examined, or kUnexamined
    };
    static constexpr std::uint32_t kUnexamined = 0xFFFFFFFF;

    std::string_view NameOf(const Found& found) const {
        return NameAt(found.nameOffset, found.nameLength);
    }

    // Writes the record of `found` into `data` and returns the length of its name.
    std::size_t Fill(const Found& found, FindData& data) const {
        const std::string_view hostName = NameOf(found);
        const auto recorded =
            m_recorded.empty() ? m_recorded.end() : m_recorded.find(found.nameOffset);
        if (recorded != m_recorded.end()) {
            CopyBounded(data.cFileName, std::u16string_view(recorded->second));
        } else if (IsPlainHostName(hostName) && hostName.size() < kMaxPath) {
            std::copy(hostName.begin(), hostName.end(), data.cFileName.begin());
            data.cFileName[hostName.size()] = u'\0';
        } else {
            CopyBounded(data.cFileName, std::u16string_view(HostBytesToUtf16(hostName)));
        }
        data.dwFileAttributes = found.attributes;
        data.lastWriteTime = {};
        data.fileSize = 0;
        if (found.examined != kUnexamined) {
            const HostEntry& entry = m_examined[found.examined];
            data.lastWriteTime = entry.lastWriteTime;
            data.fileSize = (found.attributes & kAttrDirectory) != 0 ? 0 : entry.size;
        }
        return BoundedLength(std::span<const char16_t>(data.cFileName));
    }

    std::string m_names;
    std::vector<Found> m_found;
    std::vector<HostEntry> m_examined;
    std::unordered_map<std::uint32_t, std::u16string> m_recorded;
};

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

void AddOverlay(const Overlay& overlay, FoundList& found) {
    const auto entry = ExamineHostPath(*overlay.hostPath);
    if (entry && (entry->attributes & kAttrDirectory) != 0) {
        found.Add(Utf16ToHostBytes(overlay.name), overlay.name.size(), overlay.attributes, *entry);
    }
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
FoundList FindOne(const DeviceNamespace& ns, const std::vector<std::u16string_view>& components) {
    if (components.size() == 1) {
        for (const auto& overlay : RootOverlays(ns)) {
            if (EqualsNoCaseAscii(components[0], overlay.name)) {
                FoundList found;
                AddOverlay(overlay, found);
                return found;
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
    FoundList found;
    if (auto recorded = RecordedDeviceName(AT_FDCWD, host)) {
        found.AddRecorded(hostName.back(), std::move(*recorded), entry->attributes, *entry);
    } else {
        found.Add(hostName.back(), HostBytesToUtf16(hostName.back()).size(), entry->attributes,
                  *entry);
    }
    return found;
}

// The entries of the open stream `dir` that match `leaf`, except those an overlay hides. The
// matching names are read first, so that the records get their room at once.
void Collect(DIR* dir, std::u16string_view leaf, const std::vector<Overlay>& overlays,
             FoundDetail detail, FoundList& found) {
    const int dirFd = dirfd(dir);
    // As wildcard.h has it, these match every name.
    const bool everyName = leaf == u"*" || leaf == u"*.*";
    struct Name {
        std::uint32_t offset;
        std::uint32_t length;
        bool plainFile;
    };
    std::vector<Name> names;
    while (const dirent* e = readdir(dir)) {
        const std::string_view hostName(e->d_name);
        if (hostName == "." || hostName == "..") {
            continue;
        }
        // A shortened name lists under the whole name recorded on it.
        std::optional<std::u16string> recorded;
        if (IsShortenedHostName(hostName)) {
            recorded = RecordedDeviceName(dirFd, std::string(hostName));
        }
        // A device name that does not fit the record's buffer is left out: a truncated name
        // would point at another entry.
        if (!recorded && everyName && overlays.empty() && IsPlainHostName(hostName)) {
            // The device name is the host name unit for unit: only its length matters here.
            if (hostName.size() >= kMaxPath) {
                continue;
            }
        } else {
            const std::u16string name = recorded ? *recorded : HostBytesToUtf16(hostName);
            // An overlay hides a host entry of its name, since its device path leads there.
            const bool hidden = std::any_of(overlays.begin(), overlays.end(), [&](const auto& o) {
                return EqualsNoCaseAscii(o.name, name);
            });
            if (hidden || name.size() >= kMaxPath || !MatchesWildcard(leaf, name)) {
                continue;
            }
        }
        const std::uint32_t offset = found.KeepName(hostName);
        if (recorded) {
            found.Record(offset, std::move(*recorded));
        }
        names.push_back({offset, static_cast<std::uint32_t>(hostName.size()),
                         detail == FoundDetail::Kinds && e->d_type == DT_REG});
    }
    found.Reserve(names.size(), static_cast<std::size_t>(std::count_if(
                                    names.begin(), names.end(),
                                    [](const Name& name) { return !name.plainFile; })));
    std::string hostName;
    for (const Name& name : names) {
        if (name.plainFile) {
            const bool hidden = found.NameAt(name.offset, 1) == ".";
            found.AddUnexamined(name.offset, name.length,
                                kAttrArchive | (hidden ? kAttrHidden : 0u));
            continue;
        }
        hostName.assign(found.NameAt(name.offset, name.length));
        // An entry gone since it was listed is left out.
        if (const auto entry = ExamineHostEntry(dirFd, hostName)) {
            found.Add(name.offset, name.length, entry->attributes, *entry);
        }
    }
}

// Every entry matching `pattern`, in enumeration order, in the small form.
FoundList Enumerate(std::u16string_view pattern, const DeviceNamespace& ns, FoundDetail detail) {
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
    FoundList found;
    for (const auto& overlay : overlays) {
        if (MatchesWildcard(leaf, overlay.name)) {
            AddOverlay(overlay, found);
        }
    }

    const std::string hostDir =
        ResolveHostPathNoCase(ns.HostPath(JoinDevice(components, components.size() - 1)));
    // Through DirectoryHandle, so that the workspace is read through the descriptor of its walk.
    const std::optional<DirectoryHandle> handle = DirectoryHandle::Open(hostDir);
    if (UniqueDir dir = handle ? handle->Entries() : UniqueDir()) {
        Collect(dir.get(), leaf, overlays, detail, found);
    } else if (found.Empty()) {
        return {};
    }
    found.Sort();
    return found;
}

}  // namespace

std::vector<FindData> FindAll(std::u16string_view pattern) {
    return FindAll(pattern, DeviceNamespace::Current());
}

std::vector<FindData> FindAll(std::u16string_view pattern, const DeviceNamespace& ns) {
    const FoundList found = Enumerate(pattern, ns, FoundDetail::Full);
    std::vector<FindData> result;
    result.reserve(found.Size());
    found.ForEach([&](const FindData& record) {
        result.push_back(record);
        return true;
    });
    return result;
}

void ForEachFound(std::u16string_view pattern, const DeviceNamespace& ns,
                  const std::function<bool(const FindData&)>& visit, FoundDetail detail) {
    Enumerate(pattern, ns, detail).ForEach(visit);
}

void ForEachFoundIn(const DirectoryHandle& directory, std::u16string_view leaf,
                    const std::function<bool(const FindData&)>& visit, FoundDetail detail) {
    UniqueDir dir = directory.Entries();
    if (!dir) {
        return;
    }
    FoundList found;
    Collect(dir.get(), leaf, {}, detail, found);
    dir.reset();
    found.Sort();
    found.ForEach(visit);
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
