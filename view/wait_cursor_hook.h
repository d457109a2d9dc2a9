#pragma once

// The framework's wait cursor, offered to the workspace routines, which know when a long
// operation starts and ends but not how a cursor is shown.

#include "framework/wait_cursor.h"
#include "workspace/wait_cursor_hook.h"

namespace view {

class FrameworkWaitCursor final : public workspace::WaitCursorHook {
  public:
    void Begin() override { framework::BeginWaitCursor(); }
    void End() override { framework::EndWaitCursor(); }
};

}  // namespace view
