/*
 * Maps a regular file read-only and hands it out as a movable owner that unmaps it when destroyed.
 * Both ways of opening lead to one routine, which turns the device path into a host path, opens
 * and checks the file, then maps it as it is or with a readable NUL after it. The mapped length is
 * kept apart from the file's size, because the release must cover the extra byte too.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/device_path.h"
#include "platform/host_entry.h"
#include "platform/unique_fd.h"
#include "platform/workspace_folder.h"

namespace platform {

std::optional<MappedFile> MappedFile::Open(std::u16string_view devicePath) {
    return Map(devicePath, false);
}

std::optional<MappedFile> MappedFile::OpenTerminated(std::u16string_view devicePath) {
    return Map(devicePath, true);
}

std::optional<MappedFile> MappedFile::Map(std::u16string_view devicePath, bool terminated) {
    const std::string host = ResolveHostPathNoCase(HostPathFromDevice(devicePath));
    UniqueFd fd;
    // A file of the workspace is read through the descriptor of the workspace's walk.
    if (auto walked = OpenInWalkedWorkspace(host, O_RDONLY)) {
        fd = std::move(*walked);
    } else {
        do {
            fd = UniqueFd(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
        } while (!fd.Valid() && errno == EINTR);
    }
    if (!fd.Valid()) {
        return std::nullopt;
    }
    struct stat st {};
    // Size zero is refused because mmap fails on a length of zero; the last test keeps the cast
    // below from cutting a size that size_t cannot hold.
    if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<std::uintmax_t>(st.st_size) > std::numeric_limits<std::size_t>::max()) {
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (!terminated) {
        void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
        if (data == MAP_FAILED) {
            return std::nullopt;
        }
        // The mapping keeps the file alive; the descriptor is not needed any more.
        return MappedFile(static_cast<const unsigned char*>(data), size, size);
    }
    // Zeros are reserved for the file and one byte more, then the file is mapped over them;
    // past the file's end the reservation's zeros stay.
    if (size == std::numeric_limits<std::size_t>::max()) {
        return std::nullopt;
    }
    const std::size_t mapped = size + 1;
    // With 4096-byte pages, a file of 4096 bytes reserves two pages: the file replaces the first,
    // and byte 4096 is read from the second. A file of 5000 bytes covers both.
    void* room = mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) {
        return std::nullopt;
    }
    if (mmap(room, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd.Get(), 0) == MAP_FAILED) {
        munmap(room, mapped);
        return std::nullopt;
    }
    return MappedFile(static_cast<const unsigned char*>(room), size, mapped);
}

// The source is left with a null pointer, so its destructor does not release the pages again.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // The old mapping goes first, since its address and length are overwritten next.
        Unmap();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    Unmap();
}

void MappedFile::Unmap() noexcept {
    if (m_data != nullptr) {
        munmap(const_cast<unsigned char*>(m_data), m_mapped);
        m_data = nullptr;
        m_size = 0;
        m_mapped = 0;
    }
}

}  // namespace platform
