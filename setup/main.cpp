#include "platform/desktop/desktop_types.h"
#include "setup/win_main.h"

int main() {
    // The launcher takes no command line; it gets an empty one, as a program started without.
    char noCommandLine[] = "";
    return WinMain(nullptr, nullptr, noCommandLine, platform::desktop::SW_SHOWDEFAULT);
}
