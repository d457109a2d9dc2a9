#pragma once

// The keys a frame takes before the window that has the focus sees them, as a message loop
// translates accelerators: the frame's accelerator table (each entry's command is sent when its
// state is enabled, and the key goes no further), F10 and a lone tap of Alt, which open the
// command bar's first menu as desktop menu bars do. Keys of other windows (dialogs, menus) are
// left alone.

#include <QObject>

#include <functional>

#include "framework/accelerator_resource.h"

class QKeyEvent;
class QWidget;

namespace framework {

class FrameKeys final : public QObject {
  public:
    // `window` is the frame's window; `send` delivers a command when its state is enabled;
    // `openMenu` opens the command bar's first menu.
    FrameKeys(QWidget* window, AcceleratorResource table, std::function<void(CommandId)> send,
              std::function<void()> openMenu);
    ~FrameKeys() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsOurs(QObject* watched) const;
    bool OnKeyPress(const QKeyEvent& key);

    QWidget* m_window;
    AcceleratorResource m_table;
    std::function<void(CommandId)> m_send;
    std::function<void()> m_openMenu;
    // Alt went down with nothing else since: its release opens the menu.
    bool m_altAlone = false;
};

}  // namespace framework
