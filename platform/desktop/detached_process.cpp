#include "platform/desktop/detached_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/settings.h"
#include "platform/unique_fd.h"

extern char** environ;

namespace platform::desktop {
namespace {

// argv as exec wants it; the strings stay owned by the caller's vectors.
std::vector<char*> ArgvOf(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Between fork and exec only async-signal-safe calls are made; on failure the errno goes back
// through `report` and the process ends.
[[noreturn]] void ExecGrandchild(char* const* argv, const char* directory, int report) {
    ::setsid();
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        if (devNull != STDIN_FILENO) {
            ::close(devNull);
        }
    }
    if (directory != nullptr && ::chdir(directory) != 0) {
        const int error = errno;
        [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
        ::_exit(127);
    }
    ::execv(argv[0], argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
    ::_exit(127);
}

bool WaitForExit(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

int StartDetached(const std::string& program, const std::vector<std::string>& args,
                  const std::string& directory) {
    const std::vector<char*> argv = ArgvOf(program, args);
    const char* const chdirTo = directory.empty() ? nullptr : directory.c_str();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return errno;
    }
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);

    // Fork twice: the middle process ends at once, so the program is adopted by init (or the
    // session's subreaper) and the caller has nothing to wait for.
    const pid_t middle = ::fork();
    if (middle < 0) {
        return errno;
    }
    if (middle == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ExecGrandchild(argv.data(), chdirTo, writeEnd.Get());
        }
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t n = ::write(writeEnd.Get(), &error, sizeof error);
        }
        ::_exit(0);
    }
    writeEnd.Close();
    int status = 0;
    WaitForExit(middle, status);

    // The write end closes on a successful exec, so the read ends with nothing; a failed start
    // sends its errno first.
    int error = 0;
    ssize_t n = 0;
    do {
        n = ::read(readEnd.Get(), &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

std::optional<int> RunAndWait(const std::string& program, const std::vector<std::string>& args) {
    const std::vector<char*> argv = ArgvOf(program, args);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    int status = 0;
    if (!WaitForExit(pid, status) || !WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

std::optional<std::string> FindOnPath(const std::string& name) {
    const std::string path = Setting("PATH").value_or("");
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string folder = path.substr(start, end - start);
        start = end + 1;
        // An empty entry would mean the working directory; a tool is not looked for there.
        if (folder.empty()) {
            continue;
        }
        const std::string candidate = folder + "/" + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace platform::desktop
