#include "platform/desktop/message_box_a.h"

#include <cstdio>
#include <string>

#include "platform/desktop/detached_process.h"
#include "platform/desktop/dialog_tool.h"

namespace platform::desktop {

int MessageBoxA(HWND /*owner*/, LPCSTR text, LPCSTR caption, UINT type) {
    // A null caption is the desktop's default one.
    const std::string body = text != nullptr ? text : "";
    const std::string title = caption != nullptr ? caption : "Error";
    const std::string line = title + ": " + body + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (const auto dialog = DialogCommandFor(body, title, type)) {
        // The tool's own result says which button closed it; with OK only there is no choice.
        RunAndWait(dialog->program, dialog->args);
    }
    return IDOK;
}

}  // namespace platform::desktop
