#pragma once

// A fresh, empty directory for one test, removed with everything in it (read-only entries
// included) when the object dies.

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// Where temporary directories go: $TMPDIR when that is set and ASCII (so that the path
// survives every code page), else /tmp.
std::filesystem::path TempRoot();

// Removes `path` with everything in it, read-only entries included, without changing anything
// that a symbolic link inside points to. Errors are ignored: it cleans up after a test.
void RemoveTree(const std::filesystem::path& path);

class TempDir {
  public:
    // Created under TempRoot(); the path has no symbolic links in it, so it is the path the
    // program itself will report.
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

    // Writes `content` to the file `name` below the directory, making the folders on its way,
    // and returns its host path.
    std::filesystem::path WriteFile(std::string_view name, std::string_view content) const;
    // Makes the folder `name` below the directory, with the folders on its way.
    std::filesystem::path MakeDir(std::string_view name) const;

  private:
    std::filesystem::path m_path;
};

}  // namespace test_support
