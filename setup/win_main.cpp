#include "setup/win_main.h"

#include <array>
#include <string>

#include "platform/bounded_string.h"
#include "platform/desktop/desktop_registry.h"
#include "platform/desktop/message_box_a.h"
#include "platform/desktop/shell_execute.h"
#include "platform/failure_trace.h"
#include "platform/registry/registry.h"

using namespace platform::desktop;

namespace {

constexpr LPCSTR kAppManagerKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
constexpr LPCSTR kInstallDescription = ".\\unzip.ini";
constexpr LPCSTR kNotFoundText = "Can not find Microsoft ActiveSync!";
constexpr LPCSTR kCaption = "CESetup";

// The box, after the trace line that says which registry call found nothing and why.
void ShowNotFound(const std::string& cause) {
    platform::TraceFailure("Find the application manager",
                           platform::registry::HiveFilePath(platform::registry::Hive::LocalMachine),
                           std::string("HKEY_LOCAL_MACHINE\\") + kAppManagerKey + ": " + cause,
                           "cesetup");
    MessageBoxA(nullptr, kNotFoundText, kCaption, MB_ICONHAND | MB_OK);
}

std::string RegistryCause(const char* call, LONG result) {
    return std::string(call) + " returned " + std::to_string(result) + " (" +
           ErrorCodeName(result) + ")";
}

}  // namespace

// Finds the application manager in the registry and starts it on the installation description
// in the working directory. Nothing is read from the arguments; the result is always 0.
int WinMain(HINSTANCE /*instance*/, HINSTANCE /*previousInstance*/, LPSTR /*commandLine*/,
            int /*showCommand*/) {
    HKEY opened = nullptr;
    if (const LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppManagerKey, 0, KEY_READ, &opened);
        result != ERROR_SUCCESS) {
        ShowNotFound(RegistryCause("RegOpenKeyExA", result));
        return 0;
    }
    UniqueHkey key(opened);

    std::array<char, platform::kMaxPath> path{};
    DWORD type = REG_NONE;  // received, not examined: any type is taken as the path
    DWORD size = path.size();
    const LONG read = RegQueryValueExA(key.get(), nullptr, nullptr, &type,
                                       reinterpret_cast<BYTE*>(path.data()), &size);
    key.reset();
    // The path is used as a terminated string, so a value that fills all 260 bytes without a
    // terminator does not fit either.
    if (read != ERROR_SUCCESS) {
        ShowNotFound(RegistryCause("RegQueryValueExA of the default value", read));
        return 0;
    }
    if (platform::BoundedLength(path) == path.size()) {
        ShowNotFound("the default value fills " + std::to_string(path.size()) +
                     " bytes without a terminator");
        return 0;
    }

    SHELLEXECUTEINFOA start{};
    start.cbSize = kShellExecuteInfoSize;
    start.lpFile = path.data();
    start.lpParameters = kInstallDescription;
    start.nShow = SW_HIDE;
    // Whether the start worked is not the launcher's concern: it ends either way.
    ShellExecuteExA(&start);
    return 0;
}
