#include "framework/view.h"

#include "framework/document.h"
#include "framework/frame_wnd.h"

#include <QMainWindow>

namespace framework {

CView::~CView() = default;

bool CView::PreCreateWindow(CREATESTRUCT& /*cs*/) {
    return true;
}

bool CView::Create(CFrameWnd* frame, CDocument* document) {
    m_pFrame = frame;
    m_pDocument = document;
    CREATESTRUCT cs;
    cs.style = WS_CHILD | WS_VISIBLE;
    if (!PreCreateWindow(cs)) {
        return false;
    }
    QWidget* parent = frame != nullptr ? frame->Widget() : nullptr;
    return CreateViewWindow(cs, parent);
}

void CView::OnInitialUpdate() {
    UpdateWindow();
}

bool CView::OnCmdMsg(CommandId id, CmdMsg kind, CCmdUI* cmdUI) {
    if (OnOwnCmdMsg(id, kind, cmdUI)) {
        return true;
    }
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(id, kind, cmdUI);
}

bool CView::SendCommand(CommandId id) {
    // A command sent to the view (a popup's choice) goes view, then document; the frame's bar
    // then shows the states the command left behind.
    CFrameWnd* frame = m_pFrame;
    const std::weak_ptr<const void> frameLife =
        frame != nullptr ? frame->GetLifeToken() : std::weak_ptr<const void>();
    const bool handled = OnCmdMsg(id, CmdMsg::Command, nullptr);
    if (frame != nullptr && !frameLife.expired()) {
        frame->RefreshCommandBar();
    }
    return handled;
}

}  // namespace framework
