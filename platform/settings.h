#pragma once

// The settings of the platform layer, read from the environment, and the ANSI code page that
// they can fix.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The value of setting `name`, or none when it is not set.
std::optional<std::string> Setting(const char* name);

// The code page of names in UTF-8. Name conversions treat every code page other than 936 and
// 950 this way.
inline constexpr std::uint32_t kUtf8CodePage = 65001;

// The ANSI code page, through which name bytes become file names and file names become name
// bytes again: DUNMERE_ACP where it holds a code page number, whatever the host's locale;
// otherwise the code page of the open archive's names, as the open flow last decided it
// (FollowNameCodePage), and 936 before any open.
std::uint32_t AnsiCodePage();

// True when DUNMERE_ACP holds a code page number: it fixes the ANSI code page, and the open flow
// then decides none.
bool AnsiCodePageFixed();

// Makes `codePage` the ANSI code page from now until the next call, unless DUNMERE_ACP fixes it.
// The open flow calls it before anything of the open converts a name.
void FollowNameCodePage(std::uint32_t codePage);

}  // namespace platform
