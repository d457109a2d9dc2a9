#pragma once

// The launcher's entry function, shaped like a windowed desktop program's.

#include "platform/desktop/desktop_types.h"

int WinMain(platform::desktop::HINSTANCE instance, platform::desktop::HINSTANCE previousInstance,
            platform::desktop::LPSTR commandLine, int showCommand);
