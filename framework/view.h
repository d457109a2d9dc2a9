#pragma once

// A view: the client window of a frame, showing its document. Commands offered to a view go to
// the view's own map first, then to its document.

#include <cstdint>

#include "framework/wnd.h"

namespace framework {

class CDocument;
class CFrameWnd;

class CView : public CWnd {
  public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return m_pFrame; }

    // Pre-creation hook: may change the creation parameters before the window exists. Returns
    // false to stop the creation.
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Makes the view's window inside `frame`; runs PreCreateWindow first.
    virtual bool Create(CFrameWnd* frame, CDocument* document);
    // First-update hook, run when the framework first shows the document in the view.
    virtual void OnInitialUpdate();
    // Draw operation; controls that paint themselves leave it empty.
    virtual void OnDraw() {}

    bool OnCmdMsg(CommandId id, CmdMsg kind, CCmdUI* cmdUI) override;
    // A command sent to the view itself (a popup's choice): view, then document; afterwards the
    // frame's command bar is refreshed.
    bool SendCommand(CommandId id) override;

  protected:
    // Makes the view's widget from the final creation parameters.
    virtual bool CreateViewWindow(const CREATESTRUCT& cs, QWidget* parent) = 0;

  private:
    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};

}  // namespace framework
