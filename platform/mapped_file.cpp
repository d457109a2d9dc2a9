#include "platform/mapped_file.h"

#include <utility>

namespace platform {

// Placeholder until the mapping lands.
std::optional<MappedFile> MappedFile::Open(std::u16string_view) {
    return std::nullopt;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    return *this;
}

MappedFile::~MappedFile() = default;

}  // namespace platform
