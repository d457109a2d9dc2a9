#include "platform/byte_file_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ascii_fold.h"
#include "platform/directory_handle.h"
#include "platform/folded_name_set.h"
#include "platform/host_entry.h"
#include "platform/name_converter.h"
#include "platform/path_components.h"
#include "platform/settings.h"
#include "platform/stored_host_name.h"
#include "platform/text_utf.h"
#include "platform/unique_dir.h"

namespace platform {

// The names of one host directory by folded name, and the directory itself, opened once at its
// real host path (its own components matched case-insensitively) so that files are created by
// name alone.
struct ByteFileOutput::DirectoryIndex {
    DirectoryHandle directory;
    FoldedNameSet names;
};

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_fd(std::move(other.m_fd)),
      m_buffer(std::move(other.m_buffer)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_used(std::exchange(other.m_used, 0)),
      m_failed(std::exchange(other.m_failed, false)),
      m_modified(std::exchange(other.m_modified, std::nullopt)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::move(other.m_fd);
        m_buffer = std::move(other.m_buffer);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_used = std::exchange(other.m_used, 0);
        m_failed = std::exchange(other.m_failed, false);
        m_modified = std::exchange(other.m_modified, std::nullopt);
    }
    return *this;
}

OutputFile::~OutputFile() {
    Close();
}

std::size_t OutputFile::WriteThrough(const unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const std::size_t chunk = std::min<std::size_t>(count - done, SSIZE_MAX);
        const ssize_t n = ::write(m_fd.Get(), bytes + done, chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;  // ENOSPC, EFBIG, EIO...: the count tells the caller
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool OutputFile::Flush() {
    if (m_used == 0) {
        return !m_failed;
    }
    const std::size_t held = std::exchange(m_used, 0);
    if (WriteThrough(m_buffer.get(), held) < held) {
        m_failed = true;  // what was written stays in the file, as stdio leaves it
    }
    return !m_failed;
}

std::size_t OutputFile::Write(const void* data, std::size_t count) {
    if (!m_fd.Valid() || data == nullptr || m_failed) {
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (m_capacity == 0) {
        return WriteThrough(bytes, count);
    }
    if (!m_buffer) {
        m_buffer = std::make_unique<unsigned char[]>(m_capacity);
    }
    std::size_t taken = 0;
    while (taken < count) {
        // The buffer is written out only when more bytes wait, so a failure always leaves this
        // Write short.
        if (m_used == m_capacity && !Flush()) {
            return taken;
        }
        if (m_used == 0 && count - taken >= m_capacity) {
            // A piece as large as the buffer goes straight to the file.
            const std::size_t written = WriteThrough(bytes + taken, count - taken);
            if (written < count - taken) {
                m_failed = true;
            }
            return taken + written;
        }
        const std::size_t n = std::min(m_capacity - m_used, count - taken);
        std::memcpy(m_buffer.get() + m_used, bytes + taken, n);
        m_used += n;
        taken += n;
    }
    return taken;
}

bool OutputFile::Close() {
    if (!m_fd.Valid()) {
        return false;
    }
    const bool flushed = Flush();
    m_buffer.reset();
    if (m_modified) {
        const timespec when{static_cast<time_t>(*m_modified), 0};
        const std::array<timespec, 2> times{when, when};
        ::futimens(m_fd.Get(), times.data());
        m_modified.reset();
    }
    const bool closed = m_fd.Close();
    return flushed && closed;
}

bool OutputFile::Rewind() {
    if (!m_fd.Valid() || ::ftruncate(m_fd.Get(), 0) != 0 || ::lseek(m_fd.Get(), 0, SEEK_SET) != 0) {
        return false;
    }
    m_used = 0;
    m_failed = false;
    return true;
}

ByteFileOutput::ByteFileOutput() : m_codePage(AnsiCodePage()) {}

ByteFileOutput::~ByteFileOutput() = default;

std::u16string ByteFileOutput::DecodeName(std::string_view bytes) {
    if (!m_convertersTried) {
        m_names = NameConverter::Create();
        m_convertersTried = true;
    }
    if (m_names) {
        return m_names->ToName(bytes, m_codePage);
    }
    // Taken as host bytes, with '\\' kept as the separator it is in a device path.
    std::u16string name;
    for (;;) {
        const auto cut = bytes.find('\\');
        name.append(HostBytesToUtf16(bytes.substr(0, cut)));
        if (cut == std::string_view::npos) {
            return name;
        }
        name.push_back(u'\\');
        bytes.remove_prefix(cut + 1);
    }
}

ByteFileOutput::DirectoryIndex* ByteFileOutput::IndexFor(const std::string& hostDirectory) {
    if (auto it = m_indexes.find(hostDirectory); it != m_indexes.end()) {
        return it->second.get();
    }
    auto directory = DirectoryHandle::Open(ResolveHostPathNoCase(hostDirectory));
    if (!directory) {
        return nullptr;  // not kept: a missing directory is asked about again next time
    }
    UniqueDir entries = directory->Entries();
    if (!entries) {
        return nullptr;
    }
    auto index = std::make_unique<DirectoryIndex>(DirectoryIndex{std::move(*directory), {}});
    const int entriesFd = dirfd(entries.get());
    while (const dirent* e = readdir(entries.get())) {
        const std::string name(e->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        // A shortened name is known by the whole name recorded on it.
        const auto recorded = RecordedDeviceName(entriesFd, name);
        const std::string key = recorded ? Utf16ToHostBytes(*recorded) : name;
        const std::optional<std::string_view> kept = index->names.Find(key);
        if (!kept) {
            index->names.Insert(key, name);
        } else if (HostNameLess(name, *kept)) {
            index->names.Respell(key, name);  // several spellings: the first in name order wins
        }
    }
    return m_indexes.emplace(hostDirectory, std::move(index)).first->second.get();
}

std::optional<ByteFileOutput::Target> ByteFileOutput::Resolve(const char* pathBytes) {
    if (pathBytes == nullptr || *pathBytes == '\0') {
        return std::nullopt;
    }
    const std::u16string devicePath = DecodeName(std::string_view(pathBytes));
    if (DevicePathEndsInDirectory(devicePath)) {
        return std::nullopt;
    }
    const auto components = DeviceComponents(devicePath);
    if (components.empty()) {
        return std::nullopt;
    }
    std::u16string deviceDirectory = u"\\";
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        deviceDirectory.append(components[i]);
        deviceDirectory.push_back(u'\\');
    }
    if (!m_namespace) {
        m_namespace = DeviceNamespace::Current();
    }
    DirectoryIndex* index = IndexFor(m_namespace->HostPath(deviceDirectory));
    if (index == nullptr) {
        return std::nullopt;
    }
    const std::u16string_view leaf = components.back();
    std::string requested = StoredHostName(leaf);
    return Target{index, std::move(requested), Utf16ToHostBytes(leaf), std::u16string(leaf)};
}

std::optional<OutputFile> ByteFileOutput::Create(const char* pathBytes, std::size_t bufferSize) {
    auto target = Resolve(pathBytes);
    if (!target) {
        return std::nullopt;
    }
    FoldedNameSet& names = target->index->names;
    const std::optional<std::string_view> existing = names.Find(target->key);
    const std::string name(existing ? *existing : std::string_view(target->requested));

    UniqueFd fd = target->index->directory.CreateFile(name);
    if (!fd.Valid()) {
        return std::nullopt;
    }
    if (IsShortenedHostName(name) && name == StoredHostName(target->deviceName)) {
        // Without the record the file still exists, and lists under its shortened name.
        RecordDeviceName(fd.Get(), target->deviceName);
    }
    if (!existing) {
        names.Insert(target->key, target->requested);
    }
    return OutputFile(std::move(fd), bufferSize);
}

bool ByteFileOutput::Remove(const char* pathBytes) {
    auto target = Resolve(pathBytes);
    if (!target) {
        return false;
    }
    FoldedNameSet& names = target->index->names;
    const std::optional<std::string_view> existing = names.Find(target->key);
    if (!existing || target->index->directory.DeleteFile(std::string(*existing)) !=
                         DirectoryHandle::Outcome::Done) {
        return false;
    }
    names.Erase(target->key);
    return true;
}

}  // namespace platform
