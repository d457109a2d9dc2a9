#include "fuzz/scratch_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "fuzz/fuzz_check.h"

namespace fuzz {
namespace {

std::filesystem::path TempRoot() {
    const char* env = std::getenv("TMPDIR");
    if (env != nullptr && *env != '\0') {
        const std::string_view root(env);
        if (std::all_of(root.begin(), root.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            return std::filesystem::path(root);
        }
    }
    return "/tmp";
}

void RemoveAll(const std::filesystem::path& path) {
    std::error_code ignored;
    // A run may leave read-only files or folders; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path, ignored);
}

}  // namespace

ScratchDir::ScratchDir(std::string_view purpose) {
    m_path = (TempRoot() / ("dunmere-fuzz-" + std::string(purpose) + "-" +
                            std::to_string(static_cast<long>(::getpid()))))
                 .lexically_normal();
    // A crashed run of this process id may have left the folder behind.
    RemoveAll(m_path);
    std::error_code error;
    std::filesystem::create_directories(m_path, error);
    FUZZ_CHECK(!error, "the scratch folder can be created");
}

ScratchDir::~ScratchDir() {
    RemoveAll(m_path);
}

void UseSetting(const char* name, const char* value) {
    const char* current = std::getenv(name);
    if (current == nullptr || std::strcmp(current, value) != 0) {
        ::setenv(name, value, 1);
    }
}

}  // namespace fuzz
