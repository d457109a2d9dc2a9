/*
 * Starts a program in a forked child, waits for it, and returns its exit code with the text of
 * both output files. Environment and argument arrays are built before the fork, leaving the child
 * only redirection, the directory change and the exec. Failures there come back as exit codes,
 * while a failing fork or wait throws in the parent.
 */
#include "tests/setup/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace setup_test {
namespace {

std::vector<std::string> EnvironmentFor(
    const std::map<std::string, std::optional<std::string>>& changes) {
    // Keyed by name, so a change replaces an inherited variable instead of adding a second entry.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : variables) {
        result.push_back(name + "=" + value);
    }
    return result;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramRun RunProgram(const ProgramLaunch& launch, const std::filesystem::path& captureFolder) {
    const std::string outPath = (captureFolder / "stdout.txt").string();
    const std::string errPath = (captureFolder / "stderr.txt").string();
    const std::vector<std::string> environment = EnvironmentFor(launch.environment);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        // The arrays borrow these strings' storage, so `environment` and `launch` must stay
        // unchanged until execve.
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
    for (const std::string& arg : launch.args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const std::string directory = launch.workingDirectory.string();

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // Opened before chdir, so a relative capture folder still means one under the caller's
        // directory.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0 ||
            (!directory.empty() && ::chdir(directory.c_str()) != 0)) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        }
    }
    ProgramRun run;
    // A signal death gives -1; 126 means the child's redirection or chdir failed, and 127 that
    // execve did.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.standardOutput = ReadFile(outPath);
    run.standardError = ReadFile(errPath);
    return run;
}

}  // namespace setup_test
