/*
 * Builds a scratch folder path from a purpose and the process id, clearing it at both ends of the
 * object's life, and changes environment settings only when they differ.
 */
#include "fuzz/scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "fuzz/fuzz_check.h"
#include "tests/support/temp_dir.h"

namespace fuzz {

ScratchDir::ScratchDir(std::string_view purpose) {
    // Two live objects with the same purpose would share this path, and the second would wipe the
    // first's files.
    m_path = (test_support::TempRoot() / ("dunmere-fuzz-" + std::string(purpose) + "-" +
                                          std::to_string(static_cast<long>(::getpid()))))
                 .lexically_normal();
    // A crashed run of this process id may have left the folder behind.
    test_support::RemoveTree(m_path);
    std::error_code error;
    // An existing folder is no error here, so emptiness depends on the removal above.
    std::filesystem::create_directories(m_path, error);
    FUZZ_CHECK(!error, "the scratch folder can be created");
}

ScratchDir::~ScratchDir() {
    test_support::RemoveTree(m_path);
}

void UseSetting(const char* name, const char* value) {
    const char* current = std::getenv(name);
    // An unset name gives null, which must be ruled out before strcmp.
    if (current == nullptr || std::strcmp(current, value) != 0) {
        ::setenv(name, value, 1);
    }
}

}  // namespace fuzz
