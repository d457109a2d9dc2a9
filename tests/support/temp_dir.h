#pragma once

// A fresh, empty directory for one test, removed with everything in it when the object dies.

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class TempDir {
  public:
    // Created under $TMPDIR when that is set and ASCII, else under /tmp.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

    // The directory, or a name inside it, as a device path (UTF-16, '\' separators).
    std::u16string DevicePath() const;
    std::u16string DevicePath(std::string_view name) const;

    // The device path as name bytes. The directory's own path is ASCII, so these are the bytes
    // that the program's name conversion would make of it.
    std::string DeviceBytes() const;

  private:
    std::filesystem::path m_path;
};

}  // namespace test_support
