#pragma once

// The widget of each kind of template control, made on a dialog's window: one maker per kind.
// The dialog places the widget, and hands buttons' presses and combo boxes' changes of selection
// to its own entries through the handlers.

#include <functional>
#include <memory>

#include "framework/dialog_template.h"
#include "framework/wnd.h"

class QWidget;

namespace framework {

// What a control is made of: its widget, and the wrapper of a class of its own that data
// exchange attaches to (combo boxes); the dialog wraps the others in a plain CWnd.
struct MadeControl {
    QWidget* widget = nullptr;
    std::unique_ptr<CWnd> wrapper;
};

struct ControlHandlers {
    std::function<void(int id)> press;      // a button was pressed
    std::function<void(int id)> selChange;  // a combo box's selection was changed by the user
};

MadeControl MakeControl(const DialogControl& control, QWidget* window,
                        const ControlHandlers& handlers);

// A static that only draws: a rule of underscores under a heading.
bool IsRule(const DialogControl& control);

}  // namespace framework
