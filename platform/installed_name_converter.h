#pragma once

// The name converter that serves every name conversion of the process. The running program
// installs one (the code page converter installs its own for as long as it lives), so that the
// listing and every file output read names through one set of tables; a ByteFileOutput opens a
// converter of its own only where none is installed (tools and tests without the program's
// converter). The converter is safe to share between threads (name_converter.h).

#include "platform/name_converter.h"

namespace platform {

// Installs `converter`, which must outlive its installation (null installs none), and returns
// the one it replaces.
NameConverter* InstallNameConverter(NameConverter* converter);
// Installs none, when `converter` is the one installed; otherwise nothing changes.
void RemoveNameConverter(NameConverter* converter);
// The installed converter; null when none is.
NameConverter* InstalledNameConverter();

}  // namespace platform
