/*
 * Moves hive text in and out of the test's folder as raw bytes, so tests can seed unusual layouts
 * and compare exact output.
 */
#include "tests/platform/registry/registry_folder.h"

#include "tests/support/host_files.h"

namespace registry_test {

void RegistryFolderTest::WriteHive(std::string_view text, std::string_view fileName) const {
    test_support::WriteBytes(HivePath(fileName), text);
}

std::string RegistryFolderTest::ReadHive(std::string_view fileName) const {
    return test_support::ReadBytes(HivePath(fileName));
}

std::set<std::string> RegistryFolderTest::FolderNames() const {
    // Sorted, because the directory iterator gives no fixed order.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace registry_test
