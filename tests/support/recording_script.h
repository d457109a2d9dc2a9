#pragma once

// A small program of the test's own, written as a shell script, that stands where the
// application manager would be. Each start appends to its record file:
//
//   start
//   argc=<number of arguments>
//   arg=<each argument>
//   cwd=<working directory>
//
// and then waits, at most about 30 seconds, until the release file exists, ending with
// "released" (or "gave up") in the record. So a start that was waited for by its starter shows
// up as "gave up", one that was not as "released".

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class RecordingScript {
  public:
    // Writes the script `name` into `folder`; record and release files sit beside it.
    RecordingScript(const std::filesystem::path& folder, const std::string& name);

    const std::filesystem::path& Path() const { return m_path; }
    const std::filesystem::path& RecordPath() const { return m_record; }

    // Lets every waiting start end.
    void Release() const;
    // The record once every start has ended (released or given up), or what is there when
    // nothing ends within a minute.
    std::string WaitForRecord(int starts = 1) const;
    // The record as it is now, empty when nothing ran.
    std::string Record() const;

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_record;
    std::filesystem::path m_release;
};

// The lines of a record for one start with `args` in `directory`, once released.
std::string ExpectedRecord(const std::vector<std::string>& args,
                           const std::filesystem::path& directory);

}  // namespace test_support
