#pragma once

// The standard dialog tool of the desktop session, for showing a message box as a dialog.

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_types.h"

namespace platform::desktop {

struct DialogCommand {
    std::string program;            // the tool's full path
    std::vector<std::string> args;  // its arguments, argv[1...]
};

// The command that shows `text` under `caption` with the icon of `type` (MB_ICON...), or none
// when there is no desktop session ($DISPLAY and $WAYLAND_DISPLAY empty) or neither zenity nor
// kdialog is on $PATH. The texts are passed as plain text, never as markup.
std::optional<DialogCommand> DialogCommandFor(const std::string& text, const std::string& caption,
                                              UINT type);

}  // namespace platform::desktop
