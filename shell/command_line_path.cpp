#include "shell/command_line_path.h"

#include <filesystem>
#include <system_error>

#include "platform/device_path.h"

namespace shell {

std::string AbsoluteFromCommandLine(std::string_view argument) {
    if (argument.empty()) {
        return {};
    }
    // Paths are handled as raw bytes: host names need not be valid UTF-8.
    std::filesystem::path path{std::string(argument)};
    if (path.is_relative()) {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        // Without a current folder the root is the only sound base.
        path = (error ? std::filesystem::path("/") : current) / path;
    }
    return path.lexically_normal().native();
}

std::u16string DevicePathFromCommandLine(std::string_view argument) {
    if (argument.empty()) {
        return {};
    }
    return platform::DevicePathFromHost(AbsoluteFromCommandLine(argument));
}

}  // namespace shell
