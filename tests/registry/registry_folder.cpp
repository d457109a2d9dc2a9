/*
 * Reads and writes whole files for the registry tests and lists their folder. The hive functions
 * turn a file name into a path with HivePath and leave the rest to the two free functions.
 */
#include "tests/registry/registry_folder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace registry_test {

// Throws when the file cannot be opened, so a missing hive is not mistaken for an empty one.
// Binary mode keeps the bytes exact.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view text) {
    // Replaces any earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void RegistryFolderTest::WriteHive(std::string_view text, std::string_view fileName) const {
    WriteWholeFile(HivePath(fileName), text);
}

std::string RegistryFolderTest::ReadHive(std::string_view fileName) const {
    return ReadWholeFile(HivePath(fileName));
}

// The set gives a sorted order, whatever order the directory has.
std::set<std::string> RegistryFolderTest::FolderNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace registry_test
