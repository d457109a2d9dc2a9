#include "platform/byte_file_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ascii_fold.h"
#include "platform/directory_handle.h"
#include "platform/failure_trace.h"
#include "platform/file_attributes.h"
#include "platform/folded_name_set.h"
#include "platform/host_entry.h"
#include "platform/host_folder.h"
#include "platform/installed_name_converter.h"
#include "platform/kept_empty_files.h"
#include "platform/name_converter.h"
#include "platform/output_calls.h"
#include "platform/path_components.h"
#include "platform/pending_file.h"
#include "platform/settings.h"
#include "platform/stored_host_name.h"
#include "platform/text_utf.h"
#include "platform/unique_dir.h"

namespace platform {
namespace {

// The buffer of the last file a thread closed, kept for that thread's next file: extracting a
// thousand files then takes one buffer instead of one each.
struct SpareBuffer {
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t capacity = 0;
};
thread_local SpareBuffer t_spare;

std::unique_ptr<unsigned char[]> TakeBuffer(std::size_t capacity) {
    if (t_spare.buffer && t_spare.capacity == capacity) {
        return std::move(t_spare.buffer);
    }
    return std::make_unique_for_overwrite<unsigned char[]>(capacity);
}

void KeepBuffer(std::unique_ptr<unsigned char[]> buffer, std::size_t capacity) {
    if (buffer && !t_spare.buffer) {
        t_spare.buffer = std::move(buffer);
        t_spare.capacity = capacity;
    }
}

}  // namespace

// The names of one host directory by folded name, and the directory itself, opened once at its
// real host path (its own components matched case-insensitively) so that files are created by
// name alone.
struct ByteFileOutput::DirectoryIndex {
    DirectoryHandle directory;
    FoldedNameSet names;
    bool holdsKeptFiles = false;  // the folder of the kept files (UseKeptFiles)
};

OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_fd(std::move(other.m_fd)),
      m_buffer(std::move(other.m_buffer)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_used(std::exchange(other.m_used, 0)),
      m_failed(std::exchange(other.m_failed, false)),
      m_error(std::exchange(other.m_error, 0)),
      m_modified(std::exchange(other.m_modified, std::nullopt)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::move(other.m_fd);
        m_buffer = std::move(other.m_buffer);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_used = std::exchange(other.m_used, 0);
        m_failed = std::exchange(other.m_failed, false);
        m_error = std::exchange(other.m_error, 0);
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
        const ssize_t n = sys::write(m_fd.Get(), bytes + done, chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // ENOSPC, EFBIG, EIO...: the count tells the caller, the error why.
            if (m_error == 0) {
                m_error = errno;
            }
            break;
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
        m_buffer = TakeBuffer(m_capacity);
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

std::size_t OutputFile::WriteUnbuffered(const void* data, std::size_t count) {
    if (!m_fd.Valid() || data == nullptr || m_failed || !Flush()) {
        return 0;
    }
    const std::size_t written = WriteThrough(static_cast<const unsigned char*>(data), count);
    if (written < count) {
        m_failed = true;
    }
    return written;
}

bool OutputFile::Close() {
    if (!m_fd.Valid()) {
        return false;
    }
    const bool flushed = Flush();
    KeepBuffer(std::move(m_buffer), m_capacity);
    m_buffer.reset();
    if (m_modified) {
        const timespec when{static_cast<time_t>(*m_modified), 0};
        const std::array<timespec, 2> times{when, when};
        sys::futimens(m_fd.Get(), times.data());
        m_modified.reset();
    }
    const bool closed = m_fd.Close();
    if (!closed && m_error == 0) {
        m_error = errno;
    }
    return flushed && closed;
}

bool OutputFile::Rewind() {
    if (!m_fd.Valid() || sys::ftruncate(m_fd.Get(), 0) != 0 ||
        sys::lseek(m_fd.Get(), 0, SEEK_SET) != 0) {
        return false;
    }
    m_used = 0;
    m_failed = false;
    m_error = 0;
    return true;
}

ByteFileOutput::ByteFileOutput() : m_codePage(AnsiCodePage()) {}

ByteFileOutput::ByteFileOutput(const HostFolder& folder) : ByteFileOutput() {
    m_folder = &folder;
}

ByteFileOutput::~ByteFileOutput() = default;

std::u16string ByteFileOutput::DecodeName(std::string_view bytes, LeafCodePage leaf) {
    if (leaf.codePage != 0 && leaf.codePage != m_codePage && leaf.start <= bytes.size()) {
        return DecodeIn(bytes.substr(0, leaf.start), m_codePage) +
               DecodeIn(bytes.substr(leaf.start), leaf.codePage);
    }
    return DecodeIn(bytes, m_codePage);
}

std::u16string ByteFileOutput::DecodeIn(std::string_view bytes, std::uint32_t codePage) {
    // Every name code page reads bytes below 0x80 as the ASCII characters they are, and most
    // paths are nothing else.
    if (IsAscii(bytes)) {
        return std::u16string(bytes.begin(), bytes.end());
    }
    if (!m_convertersTried) {
        m_convertersTried = true;
        // The program's converter, which its listing reads names through too; only without one
        // are tables opened for this operation.
        m_names = InstalledNameConverter();
        if (m_names == nullptr) {
            m_ownNames = NameConverter::Create();
            m_names = m_ownNames.get();
        }
    }
    if (m_names) {
        return m_names->ToName(bytes, codePage);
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
    auto index = BuildIndex(std::move(*directory));
    if (!index) {
        return nullptr;
    }
    return m_indexes.emplace(hostDirectory, std::move(index)).first->second.get();
}

std::unique_ptr<ByteFileOutput::DirectoryIndex> ByteFileOutput::BuildIndex(
    DirectoryHandle directory) {
    auto index = std::make_unique<DirectoryIndex>(DirectoryIndex{std::move(directory), {}});
    // The clearing left nothing here but the kept files, which count as deleted: the index of
    // an emptied folder is empty.
    index->holdsKeptFiles = m_kept != nullptr && m_kept->KeptIn(index->directory);
#ifdef DUNMERE_FUZZ_MEMORY_FOLDER
    const auto memoryNames = index->holdsKeptFiles ? std::nullopt : index->directory.MemoryNames();
#else
    const std::optional<std::vector<std::string> > memoryNames;
#endif
    UniqueDir entries =
        index->holdsKeptFiles || memoryNames ? UniqueDir() : index->directory.Entries();
    if (!entries && !index->holdsKeptFiles && !memoryNames) {
        return nullptr;
    }
    if (m_expectedFiles != 0) {
        index->names.Reserve(m_expectedFiles, m_expectedNameBytes);
        m_expectedFiles = 0;
        m_expectedNameBytes = 0;
    }
    const auto take = [&](const std::string& name, const std::optional<std::u16string>& recorded) {
        // A shortened name is known by the whole name recorded on it.
        const std::string key = recorded ? Utf16ToHostBytes(*recorded) : name;
        const std::optional<std::string_view> kept = index->names.Find(key);
        if (!kept) {
            index->names.Insert(key, name);
        } else if (HostNameLess(name, *kept)) {
            index->names.Respell(key, name);  // several spellings: the first in name order wins
        }
    };
    if (memoryNames) {
        for (const std::string& name : *memoryNames) {
            take(name, index->directory.RecordedName(name));
        }
    }
    const int entriesFd = entries ? dirfd(entries.get()) : -1;
    while (const dirent* e = entries ? readdir(entries.get()) : nullptr) {
        const std::string name(e->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        take(name, RecordedDeviceName(entriesFd, name));
    }
    return index;
}

bool ByteFileOutput::ResolveInFolder(const char* pathBytes, LeafCodePage leafCodePage,
                                     Target& target) {
    if (!m_folder->IsOpen()) {
        m_failure = m_folder->Failure();
        return false;
    }
    if (!m_folderIndex) {
        auto directory = m_folder->Directory().Duplicate();
        m_folderIndex = directory ? BuildIndex(std::move(*directory)) : nullptr;
        if (!m_folderIndex) {
            m_failure = ErrnoCause("cannot read the folder " + m_folder->HostPath(), errno);
            return false;
        }
    }
    const std::u16string path = DecodeName(std::string_view(pathBytes), leafCodePage);
    // Plain names in the folder and under it, never a way out of it.
    std::vector<std::u16string_view> components;
    for (std::size_t start = 0;;) {
        const std::size_t cut = path.find(u'\\', start);
        components.push_back(std::u16string_view(path).substr(
            start, cut == std::u16string::npos ? std::u16string::npos : cut - start));
        if (cut == std::u16string::npos) {
            break;
        }
        start = cut + 1;
    }
    for (const std::u16string_view component : components) {
        if (!IsPlainDeviceComponent(component) || component.find(u'/') != std::u16string::npos ||
            (components.size() > 1 && !m_subfolders)) {
            m_failure = "not a file name of the folder " + m_folder->HostPath();
            return false;
        }
    }
    DirectoryIndex* index = m_folderIndex.get();
    if (components.size() > 1) {
        std::vector<std::string> parts;
        for (std::size_t i = 0; i + 1 < components.size(); ++i) {
            parts.push_back(Utf16ToHostBytes(components[i]));
        }
        index = SubfolderIndex(parts);
        if (index == nullptr) {
            return false;
        }
    }
    ResolveLeaf(index, components.back(), target);
    return true;
}

ByteFileOutput::DirectoryIndex* ByteFileOutput::SubfolderIndex(
    const std::vector<std::string>& parts) {
    std::string key;
    for (const std::string& part : parts) {
        key += part;
        key += '/';
    }
    if (auto it = m_subfolderIndexes.find(key); it != m_subfolderIndexes.end()) {
        return it->second.get();
    }
    std::optional<DirectoryHandle> folder = m_folder->Directory().Duplicate();
    for (const std::string& part : parts) {
        if (!folder) {
            break;
        }
        if (!folder->MakeSubdirectory(part)) {
            m_failure =
                ErrnoCause("cannot make the folder " + folder->HostPath() + "/" + part, errno);
            return nullptr;
        }
        std::optional<DirectoryHandle> inner = folder->OpenSubdirectory(part);
        if (!inner) {
            m_failure =
                ErrnoCause("cannot enter the folder " + folder->HostPath() + "/" + part, errno);
            return nullptr;
        }
        folder = std::move(inner);
    }
    std::unique_ptr<DirectoryIndex> index = folder ? BuildIndex(std::move(*folder)) : nullptr;
    if (!index) {
        m_failure = ErrnoCause("cannot read the folder " + m_folder->HostPath() + "/" + key, errno);
        return nullptr;
    }
    return m_subfolderIndexes.emplace(key, std::move(index)).first->second.get();
}

bool ByteFileOutput::Exists(const char* pathBytes, LeafCodePage leaf) {
    Target target;
    if (!Resolve(pathBytes, leaf, target) || target.index == nullptr) {
        return false;
    }
    // The index holds every name the folder had when it was read and every file made since: a
    // name it lacks stands nowhere, and needs no look at the folder.
    const std::optional<std::string_view> existing =
        target.index->names.Locate(target.key).Spelling();
    if (!existing) {
        return false;
    }
    const std::optional<HostEntry> entry = target.index->directory.Examine(std::string(*existing));
    return entry && (entry->attributes & kAttrDirectory) == 0;
}

ByteFileOutput::DirectoryIndex* ByteFileOutput::ResolveFolder(const std::u16string& devicePath,
                                                              std::u16string_view& leaf) {
    if (DevicePathEndsInDirectory(devicePath)) {
        if (!m_namespace) {
            m_namespace = DeviceNamespace::Current();
        }
        m_failure = "names a folder, not a file: " + m_namespace->HostPath(devicePath);
        return nullptr;
    }
    const auto components = DeviceComponents(devicePath);
    if (components.empty()) {
        m_failure = "no file name";
        return nullptr;
    }
    std::u16string deviceDirectory = u"\\";
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        deviceDirectory.append(components[i]);
        deviceDirectory.push_back(u'\\');
    }
    if (!m_namespace) {
        m_namespace = DeviceNamespace::Current();
    }
    const std::string hostDirectory = m_namespace->HostPath(deviceDirectory);
    DirectoryIndex* index = IndexFor(hostDirectory);
    if (index == nullptr) {
        m_failure = ErrnoCause("cannot open the folder " + hostDirectory, errno);
        return nullptr;
    }
    leaf = components.back();
    return index;
}

void ByteFileOutput::ResolveLeaf(DirectoryIndex* index, std::u16string_view leaf, Target& target) {
    target.index = index;
    // ASCII is its own host bytes: most names are, and they need no conversion.
    if (IsAscii(leaf)) {
        target.key.assign(leaf.begin(), leaf.end());
    } else {
        target.key = Utf16ToHostBytes(leaf);
    }
    if (StoredAsHostBytes(leaf, target.key)) {
        target.requested.assign(target.key);
    } else {
        target.requested = StoredHostName(leaf);
    }
    target.deviceName.assign(leaf);
}

bool ByteFileOutput::ResolveInLastFolder(std::u16string_view devicePath, Target& target) const {
    // m_lastFolder ends with a separator (or is empty) and holds no NUL: a plain component
    // after it makes a path whose folder is written exactly as m_lastFolder, which the whole
    // resolution would lead to m_lastIndex again (m_indexes keeps every index it made).
    if (m_lastIndex == nullptr || !devicePath.starts_with(m_lastFolder) ||
        !IsPlainDeviceComponent(devicePath.substr(m_lastFolder.size()))) {
        return false;
    }
    ResolveLeaf(m_lastIndex, devicePath.substr(m_lastFolder.size()), target);
    return true;
}

bool ByteFileOutput::Resolve(const char* pathBytes, LeafCodePage leafCodePage, Target& target) {
    if (pathBytes == nullptr || *pathBytes == '\0') {
        m_failure = "no file name";
        return false;
    }
    if (m_folder != nullptr) {
        return ResolveInFolder(pathBytes, leafCodePage, target);
    }
    for (std::size_t i = 0; i < m_anticipated.size(); ++i) {
        if (m_anticipated[i].index != nullptr && m_anticipatedBytes[i] == pathBytes &&
            m_anticipatedLeaves[i] == leafCodePage) {
            std::swap(target, m_anticipated[i]);
            m_anticipated[i].index = nullptr;
            return true;
        }
    }
    // Cut in the decoded name, never in the bytes: a trail byte 0x5C is no separator.
    const std::u16string devicePath = DecodeName(std::string_view(pathBytes), leafCodePage);
    if (ResolveInLastFolder(devicePath, target)) {
        return true;
    }
    std::u16string_view leaf;
    DirectoryIndex* index = ResolveFolder(devicePath, leaf);
    if (index == nullptr) {
        return false;
    }
    if (const std::optional<DeviceLeafSplit> split = SplitPlainLeaf(devicePath)) {
        m_lastFolder.assign(split->directory);
        m_lastIndex = index;
    }
    ResolveLeaf(index, leaf, target);
    return true;
}

void ByteFileOutput::Anticipate(const char* pathBytes, LeafCodePage leaf) {
    if (m_lastIndex == nullptr || pathBytes == nullptr || *pathBytes == '\0') {
        return;
    }
    Target& target = m_anticipated[m_nextAnticipation];
    target.index = nullptr;
    if (ResolveInLastFolder(DecodeName(std::string_view(pathBytes), leaf), target)) {
        m_anticipatedBytes[m_nextAnticipation].assign(pathBytes);
        m_anticipatedLeaves[m_nextAnticipation] = leaf;
        target.index->names.Prefetch(target.key);
        m_nextAnticipation = (m_nextAnticipation + 1) % m_anticipated.size();
    }
}

void ByteFileOutput::RecordName(int fd, const std::string& name, const Target& target) {
    if (IsShortenedHostName(name) && name == StoredHostName(target.deviceName)) {
        // Without the record the file still exists, and lists under its shortened name.
        RecordDeviceName(fd, target.deviceName);
    }
}

UniqueFd ByteFileOutput::CreateAt(Target& target, std::string& name) {
    FoldedNameSet& names = target.index->names;
    const FoldedNameSet::Lookup found = names.Locate(target.key);
    const std::optional<std::string_view>& existing = found.Spelling();
    name.assign(existing ? *existing : std::string_view(target.requested));
    if (target.index->holdsKeptFiles && m_kept->Holds(name)) {
        // Written to as a file of this operation's, it must not be deleted as unclaimed.
        m_kept->Claim(name, target.deviceName);
    }

    UniqueFd fd = target.index->directory.CreateFile(name);
    if (!fd.Valid()) {
        m_failure =
            ErrnoCause("cannot create " + target.index->directory.HostPath() + "/" + name, errno);
        return fd;
    }
    RecordName(fd.Get(), name, target);
    if (!existing) {
        names.InsertAt(found, target.key, target.requested);
    }
    return fd;
}

std::optional<OutputFile> ByteFileOutput::Create(const char* pathBytes, std::size_t bufferSize,
                                                 LeafCodePage leaf) {
    Target target;
    if (!Resolve(pathBytes, leaf, target)) {
        return std::nullopt;
    }
    std::string name;
    UniqueFd fd = CreateAt(target, name);
    if (!fd.Valid()) {
        return std::nullopt;
    }
    return OutputFile(std::move(fd), bufferSize);
}

bool ByteFileOutput::CreateEmpty(const char* pathBytes, LeafCodePage leaf) {
    Target& target = m_emptyTarget;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (Resolve(pathBytes, leaf, target)) {
            FoldedNameSet& names = target.index->names;
            const FoldedNameSet::Lookup found = names.Locate(target.key);
            const bool isNew = !found.Spelling();
            if (isNew && target.index->holdsKeptFiles &&
                m_kept->Claim(target.requested, target.deviceName)) {
                // The kept file is what creating it anew would leave.
                names.InsertAt(found, target.key, target.requested);
                return true;
            }
            // A new name, with no whole name to record on it, is made in one call; anything in
            // its way takes Create's road.
            if (isNew && !IsShortenedHostName(target.requested) &&
                target.index->directory.MakeEmptyFile(target.requested)) {
                names.InsertAt(found, target.key, target.requested);
                return true;
            }
            std::string name;
            if (CreateAt(target, name).Valid()) {
                return true;
            }
        }
        // Kept files still hold names and room that the clearing would have freed: without
        // them the folder is the one this creation would have met.
        if (m_kept == nullptr || !m_kept->DeleteUnclaimed()) {
            return false;
        }
    }
    return false;
}

bool ByteFileOutput::Remove(const char* pathBytes, LeafCodePage leaf) {
    Target target;
    if (!Resolve(pathBytes, leaf, target)) {
        return false;
    }
    FoldedNameSet& names = target.index->names;
    const std::optional<std::string_view> existing = names.Find(target.key);
    if (!existing || target.index->directory.DeleteFile(std::string(*existing)) !=
                         DirectoryHandle::Outcome::Done) {
        return false;
    }
    names.Erase(target.key);
    return true;
}

std::optional<PendingFile> ByteFileOutput::CreatePending(const char* pathBytes,
                                                         std::size_t bufferSize,
                                                         LeafCodePage leaf) {
    const DirectoryHandle* directory = PendingFolder(pathBytes, leaf);
    if (directory == nullptr) {
        return std::nullopt;
    }
    int error = 0;
    std::optional<PendingFile> pending = CreatePendingIn(*directory, bufferSize, error);
    if (!pending) {
        m_failure = ErrnoCause("cannot make a pending file in " + directory->HostPath(), error);
    }
    return pending;
}

const DirectoryHandle* ByteFileOutput::PendingFolder(const char* pathBytes, LeafCodePage leaf) {
    Target target;
    return Resolve(pathBytes, leaf, target) ? &target.index->directory : nullptr;
}

std::optional<PendingFile> ByteFileOutput::CreatePendingIn(const DirectoryHandle& directory,
                                                           std::size_t bufferSize, int& error) {
    UniqueFd file = directory.CreateUnnamedFile();
    const int unnamedError = errno;
    std::optional<DirectoryHandle> namedIn;
    std::string name;
    if (!file.Valid()) {
        // A file system without unnamed files (a FAT card): a hidden file of a unique name.
        namedIn = directory.Duplicate();
        for (int attempt = 0; namedIn && !file.Valid() && attempt < 8; ++attempt) {
            name = UniquePendingName();
            file = directory.CreateNewFile(name);
            if (!file.Valid() && errno != EEXIST) {
                break;
            }
        }
        if (!file.Valid()) {
            error = namedIn ? errno : unnamedError;
            return std::nullopt;
        }
    }
    UniqueFd writer(sys::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0));
    error = errno;
    PendingFile pending(std::move(file), OutputFile(std::move(writer), bufferSize),
                        directory.HostPath(), std::move(namedIn), std::move(name));
    if (!pending.m_contents.m_fd.Valid()) {
        return std::nullopt;  // dropping it removes a hidden file
    }
    return pending;
}

ByteFileOutput::PublishResult ByteFileOutput::Publish(PendingFile&& file, const char* pathBytes,
                                                      LeafCodePage leaf) {
    // Whatever fails drops the file here; only a published one goes back to the caller.
    PendingFile pending = std::move(file);
    const PublishResult result = PublishFile(pending, pathBytes, leaf);
    if (result == PublishResult::Published) {
        file = std::move(pending);
    }
    return result;
}

ByteFileOutput::PublishResult ByteFileOutput::PublishFile(PendingFile& pending,
                                                          const char* pathBytes,
                                                          LeafCodePage leaf) {
    // Contents not closed yet may still hold bytes: written out now, or nothing is published.
    if (pending.m_contents.m_fd.Valid() && !pending.m_contents.Close()) {
        m_failure = ErrnoCause("write failed", pending.m_contents.Error());
        return PublishResult::Failed;
    }
    Target target;
    if (!Resolve(pathBytes, leaf, target)) {
        return PublishResult::NotCreated;
    }
    const DirectoryHandle& directory = target.index->directory;
    // A name that nothing holds yet simply becomes the pending file's; anything in the way
    // (something that appeared meanwhile) is replaced below.
    FoldedNameSet& names = target.index->names;
    const FoldedNameSet::Lookup found = names.Locate(target.key);
    const std::optional<std::string_view>& existing = found.Spelling();
    if (!existing) {
        RecordName(pending.m_file.Get(), target.requested, target);
        if (pending.LinkAs(directory, target.requested)) {
            names.InsertAt(found, target.key, target.requested);
            return PublishResult::Published;
        }
    }
    // The existing spelling keeps its name, as truncating it would have kept it.
    const std::string name(existing ? *existing : std::string_view(target.requested));
    if (target.index->holdsKeptFiles && m_kept->Holds(name)) {
        m_kept->Claim(name, target.deviceName);
    }
    const std::string hostName = directory.HostPath() + "/" + name;
    // What stands there is replaced, never written into: a link is not followed, and a file of
    // another user's (or one with other names) stays as it was wherever else it is reached from.
    // A plain file of ours passes its permission bits on, as truncating it would have kept them;
    // anything else gives way to a new file of ours with the permission bits of a new file. What
    // writing could not have replaced either fails as its creation would: a folder, a FIFO or a
    // device, a file of ours that we may not write.
    std::optional<mode_t> mode;
    struct stat st {};
    if (directory.StatEntry(name, st)) {
        const bool ours = st.st_uid == ::geteuid();
        if (S_ISDIR(st.st_mode)) {
            m_failure = ErrnoCause("cannot create " + hostName, EISDIR);
            return PublishResult::NotCreated;
        }
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            m_failure = "cannot create " + hostName + ": not a regular file";
            return PublishResult::NotCreated;
        }
        if (S_ISREG(st.st_mode) && ours && !directory.MayWrite(name)) {
            m_failure = ErrnoCause("cannot create " + hostName, EACCES);
            return PublishResult::NotCreated;
        }
        if (S_ISREG(st.st_mode) && ours) {
            mode = st.st_mode & 07777;
        }
    }
    // A shortened name keeps the whole name recorded on the file it replaces.
    if (const auto recorded =
            IsShortenedHostName(name) ? directory.RecordedName(name) : std::nullopt) {
        RecordDeviceName(pending.m_file.Get(), *recorded);
    } else {
        RecordName(pending.m_file.Get(), name, target);
    }
    if (!pending.MoveTo(directory, name, mode)) {
        m_failure = ErrnoCause("cannot replace " + hostName, errno);
        return PublishResult::Failed;
    }
    if (!existing) {
        names.InsertAt(found, target.key, target.requested);
    }
    return PublishResult::Published;
}

}  // namespace platform
