#pragma once

// The settings of the platform layer, read from the environment.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The value of setting `name`, or none when it is not set.
std::optional<std::string> Setting(const char* name);

// The ANSI code page: DUNMERE_ACP where given, 936 otherwise, whatever the host's locale.
std::uint32_t AnsiCodePage();

}  // namespace platform
