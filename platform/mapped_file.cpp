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

namespace platform {

std::optional<MappedFile> MappedFile::Open(std::u16string_view devicePath) {
    const std::string host = ResolveHostPathNoCase(HostPathFromDevice(devicePath));
    UniqueFd fd;
    do {
        fd = UniqueFd(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
    } while (!fd.Valid() && errno == EINTR);
    if (!fd.Valid()) {
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<std::uintmax_t>(st.st_size) > std::numeric_limits<std::size_t>::max()) {
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
    if (data == MAP_FAILED) {
        return std::nullopt;
    }
    // The mapping keeps the file alive; the descriptor is not needed any more.
    return MappedFile(static_cast<const unsigned char*>(data), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Unmap();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    Unmap();
}

void MappedFile::Unmap() noexcept {
    if (m_data != nullptr) {
        munmap(const_cast<unsigned char*>(m_data), m_size);
        m_data = nullptr;
        m_size = 0;
    }
}

}  // namespace platform
