#pragma once

// The running user's home folder and login name, as the host knows them.

#include <string>

namespace platform {

// $HOME when set, else the password database's home folder, else "/".
std::string HomeDirectory();
// The password database's name for the effective user, else $USER, else empty.
std::string UserName();

}  // namespace platform
