#include "platform/byte_file_output.h"

#include <utility>

namespace platform {

// Placeholder until the output lands.
struct ByteFileOutput::DirectoryIndex {};

OutputFile::OutputFile(OutputFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    m_fd = std::exchange(other.m_fd, -1);
    return *this;
}
OutputFile::~OutputFile() = default;
std::size_t OutputFile::Write(const void*, std::size_t) {
    return 0;
}
bool OutputFile::Close() {
    return false;
}

ByteFileOutput::ByteFileOutput() = default;
ByteFileOutput::~ByteFileOutput() = default;
std::optional<OutputFile> ByteFileOutput::Create(const char*) {
    return std::nullopt;
}

}  // namespace platform
