#pragma once

// The wait cursor, as the view supplies it: the workspace knows when a long operation starts
// and ends, the view knows how to show it.

namespace workspace {

class WaitCursorHook {
  public:
    virtual void Begin() = 0;
    virtual void End() = 0;

  protected:
    ~WaitCursorHook() = default;
};

// Shows the wait cursor for the lifetime of the object; a null hook shows nothing.
class WaitCursorScope {
  public:
    explicit WaitCursorScope(WaitCursorHook* hook) : m_hook(hook) {
        if (m_hook != nullptr) {
            m_hook->Begin();
        }
    }
    ~WaitCursorScope() {
        if (m_hook != nullptr) {
            m_hook->End();
        }
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

  private:
    WaitCursorHook* m_hook;
};

}  // namespace workspace
