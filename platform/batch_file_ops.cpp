#include "platform/batch_file_ops.h"

#include <cerrno>

#include "platform/file_attributes.h"
#include "platform/file_ops.h"
#include "platform/host_entry.h"
#include "platform/path_components.h"
#include "platform/stored_host_name.h"
#include "platform/text_utf.h"
#include "platform/wildcard.h"

namespace platform {
namespace {

// Open directories are few at a time (the clearing goes depth first and forgets a folder once it
// is removed); this bound only keeps a tree whose removals fail from holding descriptors.
constexpr std::size_t kMaxOpenDirectories = 64;

std::u16string JoinedKey(const std::vector<std::u16string_view>& components, std::size_t count) {
    std::u16string key;
    for (std::size_t i = 0; i < count; ++i) {
        key.push_back(u'\\');
        key.append(components[i]);
    }
    return key;
}

}  // namespace

BatchFileOps::BatchFileOps() : m_namespace(DeviceNamespace::Current()) {}

BatchFileOps::BatchFileOps(DeviceNamespace ns) : m_namespace(std::move(ns)) {}

std::vector<FindData> BatchFileOps::FindAll(std::u16string_view pattern) {
    return platform::FindAll(pattern, m_namespace);
}

void BatchFileOps::ForEachFound(std::u16string_view pattern,
                                const std::function<bool(const FindData&)>& visit,
                                FoundDetail detail) {
    const auto components = DeviceComponents(pattern);
    if (DevicePathEndsInDirectory(pattern) || components.size() < 2 ||
        !HasWildcards(components.back())) {
        // The root, which the overlays fill, and single entries.
        platform::ForEachFound(pattern, m_namespace, visit, detail);
        return;
    }
    if (const DirectoryHandle* directory = DirectoryAt(components, components.size() - 1)) {
        ForEachFoundIn(*directory, components.back(), visit, detail);
    }
}

const DirectoryHandle* BatchFileOps::DirectoryAt(const std::vector<std::u16string_view>& components,
                                                 std::size_t count) {
    std::u16string key = JoinedKey(components, count);
    if (auto it = m_directories.find(key); it != m_directories.end()) {
        return &it->second;
    }
    std::optional<DirectoryHandle> directory;
    const std::string host = m_namespace.HostPath(key);
    const std::u16string parentKey = count > 1 ? JoinedKey(components, count - 1) : u"";
    const auto parent = count > 1 ? m_directories.find(parentKey) : m_directories.end();
    const std::string name = count > 0 ? StoredHostName(components[count - 1]) : "";
    if (parent != m_directories.end() &&
        host == JoinHostPath(m_namespace.HostPath(parentKey), name)) {
        // Below an open directory, and not where an overlay starts: through its descriptor.
        directory = parent->second.OpenSubdirectory(name);
    } else {
        // The first directory of the operation, found as the single-path calls find it: a
        // component missing as written is found in another letter case.
        directory = DirectoryHandle::OpenNoFollow(ResolveHostPathNoCase(host));
    }
    if (!directory) {
        return nullptr;
    }
    if (m_directories.size() >= kMaxOpenDirectories) {
        // The directories above this one stay open: they are how it is reached.
        std::erase_if(m_directories, [&](const auto& slot) {
            const std::u16string& held = slot.first;
            return !(key.size() > held.size() && key.starts_with(held) &&
                     key[held.size()] == u'\\');
        });
    }
    return &m_directories.emplace(std::move(key), std::move(*directory)).first->second;
}

BatchFileOps::Target BatchFileOps::TargetOf(std::u16string_view devicePath) {
    if (DevicePathEndsInDirectory(devicePath)) {
        return {};
    }
    const auto components = DeviceComponents(devicePath);
    if (components.size() < 2) {
        return {};
    }
    return Target{DirectoryAt(components, components.size() - 1), StoredHostName(components.back()),
                  true};
}

void BatchFileOps::Forget(std::u16string_view removedDevicePath) {
    const auto components = DeviceComponents(removedDevicePath);
    const std::u16string key = JoinedKey(components, components.size());
    std::erase_if(m_directories, [&](const auto& slot) {
        const std::u16string& held = slot.first;
        return held == key ||
               (held.size() > key.size() && held.starts_with(key) && held[key.size()] == u'\\');
    });
}

bool BatchFileOps::DeleteFile(std::u16string_view devicePath) {
    return Delete(devicePath, nullptr);
}

bool BatchFileOps::DeleteFoundFile(std::u16string_view devicePath, std::uint32_t attributes) {
    return Delete(devicePath, &attributes);
}

bool BatchFileOps::DeleteOrKeepFoundFile(std::u16string_view devicePath, std::uint32_t attributes,
                                         std::u16string_view deviceName, KeptEmptyFiles& kept) {
    const Target target = TargetOf(devicePath);
    // Folders, links and read-only files are never kept; their records are examined ones.
    constexpr std::uint32_t kNeverKept = kAttrDirectory | kAttrReparsePoint | kAttrReadOnly;
    if (target.directory == nullptr || (attributes & kNeverKept) != 0) {
        return DeleteAt(target, devicePath, &attributes);
    }
    HostFileFacts facts;
    const auto entry = target.directory->Examine(target.name, facts);
    if (!entry) {
        // Gone since it was listed: an enumeration that examined it would not have listed it.
        // Anything else is left to the deletion to report.
        return errno == ENOENT || DeleteAt(target, devicePath, nullptr);
    }
    if (kept.Keep(*target.directory, target.name, deviceName, *entry, facts)) {
        return true;
    }
    return DeleteAt(target, devicePath, &entry->attributes);
}

bool BatchFileOps::Delete(std::u16string_view devicePath, const std::uint32_t* attributes) {
    return DeleteAt(TargetOf(devicePath), devicePath, attributes);
}

bool BatchFileOps::DeleteAt(const Target& target, std::u16string_view devicePath,
                            const std::uint32_t* attributes) {
    if (!target.batched) {
        return platform::DeleteFile(devicePath, m_namespace);
    }
    if (target.directory == nullptr) {
        return false;
    }
    const auto outcome = attributes != nullptr
                             ? target.directory->DeleteExamined(target.name, *attributes)
                             : target.directory->DeleteFile(target.name);
    if (outcome == DirectoryHandle::Outcome::Missing) {
        // Perhaps there in another letter case, looked up in the same open directory.
        if (const auto held = target.directory->FindNoCase(target.name)) {
            return target.directory->DeleteFile(*held) == DirectoryHandle::Outcome::Done;
        }
    }
    return outcome == DirectoryHandle::Outcome::Done;
}

bool BatchFileOps::RemoveDirectory(std::u16string_view devicePath) {
    const Target target = TargetOf(devicePath);
    bool removed = false;
    if (!target.batched) {
        removed = platform::RemoveDirectory(devicePath, m_namespace);
    } else if (target.directory != nullptr) {
        auto outcome = target.directory->RemoveDirectory(target.name);
        if (outcome == DirectoryHandle::Outcome::Missing) {
            if (const auto held = target.directory->FindNoCase(target.name)) {
                outcome = target.directory->RemoveDirectory(*held);
            }
        }
        removed = outcome == DirectoryHandle::Outcome::Done;
    }
    if (removed) {
        Forget(devicePath);
    }
    return removed;
}

}  // namespace platform
