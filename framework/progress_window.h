#pragma once

// The window of long work: a title, a line of text, a bar and a Cancel button. While it is
// shown, each update gives the window system its events, so the window repaints and a press of
// Cancel is seen; the rest of the program takes no input meanwhile. It goes when destroyed.

#include <cstdint>
#include <string_view>

namespace framework {

class ProgressWindow {
  public:
    virtual ~ProgressWindow() = default;

    // Shows `text` and the bar at `done` of `total`, then lets pending events through.
    virtual void Update(std::u16string_view text, std::uint64_t done, std::uint64_t total) = 0;
    // True once Cancel was pressed (or the window closed).
    virtual bool CancelRequested() = 0;

  protected:
    ProgressWindow() = default;
    ProgressWindow(const ProgressWindow&) = default;
    ProgressWindow& operator=(const ProgressWindow&) = default;
};

}  // namespace framework
