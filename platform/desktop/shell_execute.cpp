/*
 * Turns a shell launch request into a detached process. ShellExecuteExA validates the structure,
 * the verb and the file name, resolves the program, splits the parameters into words and starts
 * it. Both resolution and start report an errno, which ErrorCodeOf translates into the code left
 * in hInstApp.
 */
#include "platform/desktop/shell_execute.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/desktop/command_line_words.h"
#include "platform/desktop/detached_process.h"

namespace platform::desktop {
namespace {

// The handle only carries a number and points to nothing, so it must not be dereferenced.
HINSTANCE InstanceCode(std::uintptr_t code) {
    return reinterpret_cast<HINSTANCE>(code);
}

std::uintptr_t ErrorCodeOf(int error) {
    switch (error) {
        case ENOENT:
            return SE_ERR_FNF;
        // ENOTDIR means that a regular file stands where the path needs a folder; a folder that
        // does not exist gives ENOENT and so SE_ERR_FNF.
        case ENOTDIR:
            return SE_ERR_PNF;
        case EACCES:
        case EPERM:
            return SE_ERR_ACCESSDENIED;
        default:
            // One way here is an executable file in no format that exec knows, which fails with
            // ENOEXEC.
            return SE_ERR_NOASSOC;
    }
}

bool IsDefaultVerb(LPCSTR verb) {
    return verb == nullptr || *verb == '\0' || std::strcmp(verb, "open") == 0;
}

// The program a file name stands for: a name with a '/' as it is, a bare name from $PATH.
std::optional<std::string> ResolveProgram(const std::string& file, int& error) {
    if (file.find('/') == std::string::npos) {
        auto found = FindOnPath(file);
        error = found ? 0 : ENOENT;
        return found;
    }
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    // A folder or a plain document would be opened by its association, which does not exist.
    if (!S_ISREG(info.st_mode) || ::access(file.c_str(), X_OK) != 0) {
        // Set by hand because a folder passes stat and leaves no errno to report.
        error = EACCES;
        return std::nullopt;
    }
    return file;
}

}  // namespace

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    // With an unexpected size the layout is unknown, so hInstApp is not written on this path.
    if (info == nullptr ||
        (info->cbSize != kShellExecuteInfoSize && info->cbSize != sizeof(SHELLEXECUTEINFOA))) {
        return FALSE;
    }
    if (!IsDefaultVerb(info->lpVerb)) {
        info->hInstApp = InstanceCode(SE_ERR_NOASSOC);
        return FALSE;
    }
    if (info->lpFile == nullptr || *info->lpFile == '\0') {
        info->hInstApp = InstanceCode(SE_ERR_FNF);
        return FALSE;
    }
    int error = 0;
    const auto program = ResolveProgram(info->lpFile, error);
    if (!program) {
        info->hInstApp = InstanceCode(ErrorCodeOf(error));
        return FALSE;
    }
    const auto args = CommandLineWords(info->lpParameters != nullptr ? info->lpParameters : "");
    // Returns once exec has succeeded or failed, so a missing lpDirectory is also reported here,
    // as ENOENT.
    error = StartDetached(*program, args, info->lpDirectory != nullptr ? info->lpDirectory : "");
    if (error != 0) {
        info->hInstApp = InstanceCode(ErrorCodeOf(error));
        return FALSE;
    }
    info->hInstApp = InstanceCode(kStartedInstance);
    return TRUE;
}

}  // namespace platform::desktop
