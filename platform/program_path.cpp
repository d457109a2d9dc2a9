/*
 * Answers from one of two sources: a path set at run time under a mutex, or the executable's host
 * path mapped to a device path. The host path is kept after the first read, while the mapping is
 * done on each call and so follows the namespace passed in.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <mutex>
#include <vector>

#include "platform/device_path.h"

namespace platform {
namespace {

// The path a driver installed; empty means the running executable.
struct ProgramPathOverride {
    std::mutex mutex;
    std::u16string path;
};

ProgramPathOverride& Override() {
    static ProgramPathOverride instance;
    return instance;
}

std::string ReadExecutableHostPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        // readlink does not report truncation, so a completely filled buffer counts as cut off:
        // 4096 bytes in 4096 means another try with 8192.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The executable stays where it was started from for the whole run, so its path is read once.
const std::string& ExecutableHostPath() {
    // A failed read is kept too, as an empty path.
    static const std::string path = ReadExecutableHostPath();
    return path;
}

}  // namespace

std::u16string ProgramPathSet() {
    auto& o = Override();
    std::lock_guard lock(o.mutex);
    return o.path;
}

std::u16string ProgramPath() {
    return ProgramPath(DeviceNamespace::Current());
}

std::u16string ProgramPath(const DeviceNamespace& ns) {
    {
        // The lock ends with this block, so DevicePath runs without it.
        auto& o = Override();
        std::lock_guard lock(o.mutex);
        if (!o.path.empty()) {
            return o.path;
        }
    }
    const std::string& host = ExecutableHostPath();
    return host.empty() ? std::u16string() : ns.DevicePath(host);
}

void SetProgramPath(std::u16string_view devicePath) {
    auto& o = Override();
    std::lock_guard lock(o.mutex);
    o.path.assign(devicePath);
}

}  // namespace platform
