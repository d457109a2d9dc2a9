#pragma once

// A private, empty folder for one run of a fuzz target, removed with everything in it when the
// object dies. Its path is the same for every run of one process (the purpose and the process
// id name it), so settings that point into it keep one value for the whole fuzzing session,
// and a run never sees what an earlier run left behind.

#include <filesystem>
#include <string_view>

namespace fuzz {

// Where a scratch folder goes: the temporary folder, or the shared memory's file system where
// there is one, so that what a run writes costs no disk.
enum class ScratchPlace { Temporary, Memory };

class ScratchDir {
  public:
    // $TMPDIR when that is set and ASCII (so the path survives every code page), else /tmp; with
    // ScratchPlace::Memory, /dev/shm when it is a folder this process may write.
    explicit ScratchDir(std::string_view purpose, ScratchPlace place = ScratchPlace::Temporary);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// Sets the environment setting `name` to `value` unless it already has that value, so that a
// target calling this on every run does not grow the environment's storage.
void UseSetting(const char* name, const char* value);

}  // namespace fuzz
