#pragma once

// The Qt window of a frame. A close request from the window system becomes the frame's own
// close (WM_CLOSE) instead of Qt's; files dropped on the window go to the frame's OnDropFiles
// (WM_DROPFILES).

#include <QMainWindow>

namespace framework {

class CFrameWnd;

class FrameWindow final : public QMainWindow {
  public:
    explicit FrameWindow(CFrameWnd* frame);
    // The frame object is going away: the window no longer reports to it.
    void Orphan() { m_frame = nullptr; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    CFrameWnd* m_frame;
};

}  // namespace framework
