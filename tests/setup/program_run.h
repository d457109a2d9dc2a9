#pragma once

// Runs a real program to its end with an environment and working directory of the test's
// choice, its standard output and error captured in files (not pipes: a program it starts
// detached may keep them open long after it ended).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace setup_test {

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string standardOutput;
    std::string standardError;
};

struct ProgramLaunch {
    std::string program;
    std::vector<std::string> args;
    std::filesystem::path workingDirectory;
    // Variables to set (a value) or to remove (none), over the test's own environment.
    std::map<std::string, std::optional<std::string>> environment;
};

ProgramRun RunProgram(const ProgramLaunch& launch, const std::filesystem::path& captureFolder);

}  // namespace setup_test
