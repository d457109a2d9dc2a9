#pragma once

// The desktop's message box in its byte-string form (UTF-8 texts).
//
// The message is always written to standard error as one line "caption: text". Where a desktop
// session and a standard dialog tool exist (dialog_tool.h) it is also shown as a dialog, and
// the call returns when that is dismissed. Only the OK button exists here, so the result is
// IDOK.

#include "platform/desktop/desktop_types.h"

namespace platform::desktop {

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace platform::desktop
