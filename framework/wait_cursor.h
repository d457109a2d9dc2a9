#pragma once

// The application's wait cursor. Begin and End nest: the cursor shows from the first Begin until
// the matching last End. An End without a Begin does nothing.

namespace framework {

void BeginWaitCursor();
void EndWaitCursor();
// True while at least one Begin has not been ended.
bool IsWaitCursorShown();

// Shows the wait cursor for its lifetime.
class CWaitCursor {
  public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace framework
