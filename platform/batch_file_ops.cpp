#include "platform/batch_file_ops.h"

#include "platform/file_ops.h"
#include "platform/host_entry.h"
#include "platform/path_components.h"
#include "platform/text_utf.h"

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
                                const std::function<bool(const FindData&)>& visit) {
    platform::ForEachFound(pattern, m_namespace, visit);
}

std::optional<BatchFileOps::Target> BatchFileOps::TargetOf(std::u16string_view devicePath) {
    if (DevicePathEndsInDirectory(devicePath)) {
        return std::nullopt;
    }
    const auto components = DeviceComponents(devicePath);
    if (components.size() < 2) {
        return std::nullopt;
    }
    std::u16string key = JoinedKey(components, components.size() - 1);
    auto it = m_directories.find(key);
    if (it == m_directories.end()) {
        // Resolved as the single-path calls resolve the whole path: a component missing as
        // written is found in another letter case.
        auto directory = DirectoryHandle::Open(ResolveHostPathNoCase(m_namespace.HostPath(key)));
        if (!directory) {
            return std::nullopt;
        }
        if (m_directories.size() >= kMaxOpenDirectories) {
            m_directories.clear();
        }
        it = m_directories.emplace(std::move(key), std::move(*directory)).first;
    }
    return Target{&it->second, Utf16ToHostBytes(components.back())};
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
    if (const auto target = TargetOf(devicePath)) {
        switch (target->directory->DeleteFile(target->name)) {
            case DirectoryHandle::Outcome::Done:
                return true;
            case DirectoryHandle::Outcome::Refused:
                return false;
            case DirectoryHandle::Outcome::Missing:
                break;  // perhaps there in another letter case
        }
    }
    return platform::DeleteFile(devicePath, m_namespace);
}

bool BatchFileOps::RemoveDirectory(std::u16string_view devicePath) {
    bool removed = false;
    bool decided = false;
    if (const auto target = TargetOf(devicePath)) {
        switch (target->directory->RemoveDirectory(target->name)) {
            case DirectoryHandle::Outcome::Done:
                removed = decided = true;
                break;
            case DirectoryHandle::Outcome::Refused:
                decided = true;
                break;
            case DirectoryHandle::Outcome::Missing:
                break;
        }
    }
    if (!decided) {
        removed = platform::RemoveDirectory(devicePath, m_namespace);
    }
    if (removed) {
        Forget(devicePath);
    }
    return removed;
}

}  // namespace platform
