/*
 * Gives the archive tests a folder to work in and reads back what lands there. The constructor
 * points the archive object at test.zip before that file exists, so a test writes the archive
 * first and then runs an operation on it.
 */
#include "tests/archive/archive_test_helpers.h"

#include <stdexcept>

#include "platform/device_path.h"
#include "tests/support/host_files.h"

namespace archive_test {

std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // With the error code, a missing folder yields an end iterator instead of an exception, and
    // the map stays empty.
    for (const auto& item : std::filesystem::directory_iterator(dir, error)) {
        if (item.is_regular_file()) {
            files[item.path().filename().string()] = test_support::ReadBytes(item.path());
        }
    }
    return files;
}

std::string AsciiBytes(std::u16string_view devicePath) {
    std::string bytes;
    for (const char16_t c : devicePath) {
        // A character from 0x80 up would lose bits in the cast to one byte, so it throws instead.
        if (c >= 0x80) {
            throw std::invalid_argument("AsciiBytes: the path is not ASCII");
        }
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

ArchiveSandbox::ArchiveSandbox() {
    // The folder is made first, so the output path set below already exists.
    std::filesystem::create_directory(OutputDir());
    m_archive.SetPath(platform::DevicePathFromHost(ArchivePath().string()).c_str());
    SetOutputDir(OutputDir());
}

void ArchiveSandbox::WriteArchive(const test_support::ZipArchive& layout) {
    WriteArchiveBytes(test_support::BuildZip(layout));
}

void ArchiveSandbox::WriteArchiveBytes(std::string_view bytes) {
    test_support::WriteBytes(ArchivePath(), bytes);
}

void ArchiveSandbox::SetOutputDir(const std::filesystem::path& dir) {
    m_archive.SetOutputDir(AsciiBytes(platform::DevicePathFromHost(dir.string())).c_str());
}

}  // namespace archive_test
