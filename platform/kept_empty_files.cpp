#include "platform/kept_empty_files.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "platform/ascii_fold.h"
#include "platform/file_attributes.h"
#include "platform/stored_host_name.h"

namespace platform {
namespace {

// The process's umask as the kernel reports it, read without changing it (umask() would, for a
// moment, for every thread). None on a kernel that does not report it.
std::optional<std::uint32_t> CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            try {
                return static_cast<std::uint32_t>(std::stoul(line.substr(6), nullptr, 8));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

KeptEmptyFiles::KeptEmptyFiles() = default;

KeptEmptyFiles::~KeptEmptyFiles() {
    DeleteUnclaimed();
}

bool KeptEmptyFiles::Bind(const DirectoryHandle& directory) {
    if (!m_tried) {
        m_tried = true;
        m_user = ::geteuid();
        if (const auto mask = CurrentUmask()) {
            m_newFilePermissions = DirectoryHandle::kCreatedPermissions & ~*mask;
        }
        // Without the right to delete here, deleting would have failed and stopped the
        // clearing: nothing is kept.
        if (m_newFilePermissions && directory.AllowsChanges()) {
            m_directory = directory.Duplicate();
            m_identity = m_directory ? m_directory->Id() : std::nullopt;
        }
    }
    return m_identity && directory.HostPath() == m_directory->HostPath();
}

bool KeptEmptyFiles::Keep(const DirectoryHandle& directory, const std::string& hostName,
                          std::u16string_view deviceName, const HostEntry& entry,
                          const HostFileFacts& facts) {
    const bool plainEmptyFile =
        (entry.attributes & (kAttrReadOnly | kAttrDirectory | kAttrReparsePoint)) == 0 &&
        entry.size == 0 && facts.regular && facts.links == 1 && !facts.pinned;
    if (!plainEmptyFile || m_complete ||
        hostName.size() > std::numeric_limits<std::uint16_t>::max() ||
        m_names.size() + hostName.size() > std::numeric_limits<std::uint32_t>::max() ||
        !Bind(directory) || facts.owner != m_user || facts.permissions != *m_newFilePermissions) {
        return false;
    }
    // Lookups rely on the name order; a file out of it is simply not kept.
    if (!m_files.empty() && !HostNameLess(NameOf(m_files.back()), hostName)) {
        return false;
    }
    if (IsShortenedHostName(hostName)) {
        // Creating it records the whole name on it: only a file that has it recorded already,
        // as it was listed, is the same.
        const auto recorded = directory.RecordedName(hostName);
        if (!recorded || *recorded != deviceName) {
            return false;
        }
        m_recorded.emplace(m_files.size(), *recorded);
    }
    m_files.push_back({static_cast<std::uint32_t>(m_names.size()),
                       static_cast<std::uint16_t>(hostName.size()), State::Kept});
    m_names.append(hostName);
    return true;
}

void KeptEmptyFiles::ClearingEnded(bool complete) {
    if (complete) {
        m_complete = !m_files.empty();
        // The room the clearing grew them in goes before the creation builds its own index.
        m_names.shrink_to_fit();
        m_files.shrink_to_fit();
        return;
    }
    DeleteUnclaimed();
    m_complete = false;
}

bool KeptEmptyFiles::KeptIn(const DirectoryHandle& directory) const {
    return m_complete && m_identity && directory.Id() == m_identity;
}

const KeptEmptyFiles::File* KeptEmptyFiles::Find(std::string_view hostName) const {
    const auto it = std::lower_bound(m_files.begin(), m_files.end(), hostName,
                                     [this](const File& file, std::string_view name) {
                                         return HostNameLess(NameOf(file), name);
                                     });
    if (it == m_files.end() || NameOf(*it) != hostName) {
        return nullptr;
    }
    return &*it;
}

KeptEmptyFiles::File* KeptEmptyFiles::Find(std::string_view hostName) {
    // Archives mostly list their entries in name order, the order of the kept files: the file
    // after the last one claimed is tried before a search.
    if (m_next < m_files.size() && NameOf(m_files[m_next]) == hostName) {
        return &m_files[m_next++];
    }
    File* file = const_cast<File*>(std::as_const(*this).Find(hostName));
    if (file != nullptr) {
        m_next = static_cast<std::size_t>(file - m_files.data()) + 1;
    }
    return file;
}

bool KeptEmptyFiles::Holds(std::string_view hostName) const {
    const File* file = Find(hostName);
    return file != nullptr && file->state == State::Kept;
}

bool KeptEmptyFiles::Claim(std::string_view hostName, std::u16string_view deviceName) {
    File* file = Find(hostName);
    if (file == nullptr || file->state != State::Kept) {
        return false;
    }
    const auto recorded = m_recorded.find(static_cast<std::size_t>(file - m_files.data()));
    if (recorded != m_recorded.end() && recorded->second != deviceName) {
        Delete(*file);
        return false;
    }
    file->state = State::Claimed;
    return true;
}

void KeptEmptyFiles::Delete(File& file) {
    // The examination found it deletable: the clearing would have deleted it.
    m_directory->UnlinkFile(std::string(NameOf(file)));
    file.state = State::Deleted;
}

bool KeptEmptyFiles::DeleteUnclaimed() {
    bool any = false;
    for (File& file : m_files) {
        if (file.state == State::Kept) {
            Delete(file);
            any = true;
        }
    }
    return any;
}

}  // namespace platform
