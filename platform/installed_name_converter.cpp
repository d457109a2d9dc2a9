#include "platform/installed_name_converter.h"

#include <atomic>

namespace platform {
namespace {

// Constant-initialised: the code page converter installs itself during the dynamic
// initialisation of whichever unit first needs it, before or after this unit's own.
constinit std::atomic<NameConverter*> s_installed{nullptr};

}  // namespace

NameConverter* InstallNameConverter(NameConverter* converter) {
    return s_installed.exchange(converter);
}

void RemoveNameConverter(NameConverter* converter) {
    s_installed.compare_exchange_strong(converter, nullptr);
}

NameConverter* InstalledNameConverter() {
    return s_installed.load();
}

}  // namespace platform
