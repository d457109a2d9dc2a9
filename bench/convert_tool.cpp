// Reads a file and converts it from code page 936 to wide text with BytesToWide, the way the
// View-file dialog converts a text, so the benchmark times the converter on a large input.
// Writes nothing; exits 0 when the whole file was converted.
//
// Usage: convert_tool FILE
//
// The input is mapped and both buffers are populated up front: paging in 192 MiB one fault
// at a time would otherwise cost about as much as the conversion being measured.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "encoding/code_page_converter.h"

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

class Mapping {
  public:
    Mapping(void* address, std::size_t size)
        : m_address(address == MAP_FAILED ? nullptr : address), m_size(size) {}
    ~Mapping() {
        if (m_address != nullptr) {
            ::munmap(m_address, m_size);
        }
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    void* Get() const { return m_address; }

  private:
    void* m_address;
    std::size_t m_size;
};

std::size_t RoundUpToPage(std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: convert_tool FILE\n");
        return 2;
    }
    const FileDescriptor file(::open(argv[1], O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fprintf(stderr, "convert_tool: cannot read %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    const auto length = static_cast<std::size_t>(status.st_size);
    constexpr std::size_t kMaxText = 0x3ffffff0;
    if (length == 0 || length >= kMaxText) {
        std::fprintf(stderr, "convert_tool: %s is empty or too large\n", argv[1]);
        return 1;
    }

    // The text needs a terminator after its last byte. Zero pages are reserved for the file
    // and one byte more, and the file is mapped over their start: the byte after the text is
    // then zero whether or not the file ends on a page boundary.
    const std::size_t reserved = RoundUpToPage(length + 1);
    const Mapping text(::mmap(nullptr, reserved, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0),
                       reserved);
    if (text.Get() == nullptr ||
        ::mmap(text.Get(), length, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, file.Get(),
               0) == MAP_FAILED) {
        std::fprintf(stderr, "convert_tool: cannot map %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }

    // One wide character per byte at most, plus the terminator.
    const std::size_t wideBytes = (length + 1) * sizeof(char16_t);
    const Mapping wide(::mmap(nullptr, wideBytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0),
                       wideBytes);
    if (wide.Get() == nullptr) {
        std::fprintf(stderr, "convert_tool: out of memory\n");
        return 1;
    }
    auto* dest = static_cast<char16_t*>(wide.Get());
    const auto capacity = static_cast<std::int32_t>(length + 1);
    const std::int32_t written =
        encoding::BytesToWide(dest, static_cast<const char*>(text.Get()), capacity, 936);
    if (written <= 0 || dest[written - 1] != u'\0') {
        std::fprintf(stderr, "convert_tool: the conversion was cut short\n");
        return 1;
    }
    return 0;
}
