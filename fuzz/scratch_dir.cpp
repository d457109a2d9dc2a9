/*
 * Builds a per-process folder path, clears whatever is there, creates the folder and deletes the
 * tree on destruction.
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

namespace {

std::filesystem::path RootFor(ScratchPlace place) {
    constexpr const char* kSharedMemory = "/dev/shm";
    std::error_code error;
    // Creating entries takes both write and search permission; a folder that is missing or lacks
    // either falls through to the temporary root.
    if (place == ScratchPlace::Memory && std::filesystem::is_directory(kSharedMemory, error) &&
        ::access(kSharedMemory, W_OK | X_OK) == 0) {
        return kSharedMemory;
    }
    return test_support::TempRoot();
}

}  // namespace

ScratchDir::ScratchDir(std::string_view purpose, ScratchPlace place) {
    // Purpose "zip" in process 42 ends in dunmere-fuzz-zip-42, so two live objects with equal
    // purpose and place would share, and clear, one folder.
    m_path = (RootFor(place) / ("dunmere-fuzz-" + std::string(purpose) + "-" +
                                std::to_string(static_cast<long>(::getpid()))))
                 .lexically_normal();
    // A crashed run of this process id may have left the folder behind.
    test_support::RemoveTree(m_path);
    std::error_code error;
    std::filesystem::create_directories(m_path, error);
    FUZZ_CHECK(!error, "the scratch folder can be created");
}

ScratchDir::~ScratchDir() {
    test_support::RemoveTree(m_path);
}

void UseSetting(const char* name, const char* value) {
    const char* current = std::getenv(name);
    // An unset name yields null, which strcmp must not receive, so that test comes first.
    if (current == nullptr || std::strcmp(current, value) != 0) {
        ::setenv(name, value, 1);
    }
}

}  // namespace fuzz
