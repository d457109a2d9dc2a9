#pragma once

// The archive named on the program's command line. A person types a host path, often relative
// to the current folder; the view works on device paths only, so the argument is made absolute
// against the current folder and then mapped into the device namespace.

#include <string>
#include <string_view>

namespace shell {

// Host path `argument` made absolute against the current folder and normalized; empty for an
// empty argument. A second start hands this to the running window, whose current folder is
// another.
std::string AbsoluteFromCommandLine(std::string_view argument);

// The device path of host path `argument`; empty for an empty argument.
std::u16string DevicePathFromCommandLine(std::string_view argument);

}  // namespace shell
