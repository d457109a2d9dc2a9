#pragma once

// Read-only whole-file mapping (a private mapping of a regular file). An empty file cannot be
// mapped, as on the handheld, and neither can a directory; Open gives none then. Bytes() is
// exactly the file's size at the time it was opened: nothing beyond the end is ever part of it.
// The mapping outlives the file's name; a file that another process shortens while it is mapped
// cannot be guarded against this way and would fault on access, so map only files this program
// owns (the workspace).

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

class MappedFile {
  public:
    static std::optional<MappedFile> Open(std::u16string_view devicePath);
    // The same, with one NUL readable right after Bytes() (never part of them), so that a text
    // running to the end of the file can be read as a terminated string without a copy. The
    // NUL is the zero fill of the file's last page or, for a file that ends on a page
    // boundary, a page of zeros mapped after it.
    static std::optional<MappedFile> OpenTerminated(std::u16string_view devicePath);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();  // unmaps

    std::span<const unsigned char> Bytes() const { return {m_data, m_size}; }

  private:
    static std::optional<MappedFile> Map(std::u16string_view devicePath, bool terminated);
    MappedFile(const unsigned char* data, std::size_t size, std::size_t mapped)
        : m_data(data), m_size(size), m_mapped(mapped) {}
    void Unmap() noexcept;
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0;  // what munmap releases: the file and any page after it
};

}  // namespace platform
