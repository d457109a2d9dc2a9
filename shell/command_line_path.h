#pragma once

// The archive named on the program's command line. A person types a host path, often relative
// to the current folder; the view works on device paths only, so the argument is made absolute
// against the current folder and then mapped into the device namespace.

#include <string>
#include <string_view>

namespace shell {

// The device path of host path `argument`; empty for an empty argument.
std::u16string DevicePathFromCommandLine(std::string_view argument);

}  // namespace shell
