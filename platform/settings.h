#pragma once

// The settings of the platform layer, read from the environment, and the ANSI code page that
// they can fix.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/code_pages.h"

namespace platform {

// The value of setting `name`, or none when it is not set.
std::optional<std::string> Setting(const char* name);

// The ANSI code page, through which name bytes become file names and file names become name
// bytes again: DUNMERE_ACP where it holds the number of a row of the code page table
// (code_pages.h), whatever the host's locale; any other value is refused with one line on
// standard error, once per value;
// otherwise the code page of the open archive's names, as the open flow last decided it
// (FollowNameCodePage), and 936 before any open.
std::uint32_t AnsiCodePage();

// True when DUNMERE_ACP holds the number of a row of the table: it fixes the ANSI code page, and
// the open flow then decides none.
bool AnsiCodePageFixed();

// Makes `codePage` the ANSI code page from now until the next call, unless DUNMERE_ACP fixes it.
// The open flow calls it before anything of the open converts a name.
void FollowNameCodePage(std::uint32_t codePage);

}  // namespace platform
