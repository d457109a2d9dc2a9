#include "framework/frame_wnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLayout>
#include <QMainWindow>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <utility>

#include "framework/cmd_ui.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/frame_keys.h"
#include "framework/frame_window.h"
#include "framework/low_memory_monitor.h"
#include "framework/menu.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/view.h"
#include "framework/win_app.h"

namespace framework {
namespace {

// The local files among `urls`, as host path bytes.
std::vector<std::string> LocalFiles(const QList<QUrl>& urls) {
    std::vector<std::string> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        }
    }
    return files;
}

// Runs its work once, queued, after the first paint of the widget it watches.
class FirstPaintWatch final : public QObject {
  public:
    FirstPaintWatch(QWidget* widget, std::function<void()> work)
        : QObject(widget), m_work(std::move(work)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_work) {
            watched->removeEventFilter(this);
            // After this paint has reached the screen, not inside it.
            QTimer::singleShot(0, parent(), std::move(m_work));
            m_work = nullptr;
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> m_work;
};

}  // namespace

FrameWindow::FrameWindow(CFrameWnd* frame) : m_frame(frame) {
    setAcceptDrops(true);
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() != nullptr && !LocalFiles(event->mimeData()->urls()).empty()) {
        event->acceptProposedAction();
    }
}

void FrameWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files = event->mimeData() != nullptr
                                         ? LocalFiles(event->mimeData()->urls())
                                         : std::vector<std::string>{};
    if (files.empty()) {
        return;
    }
    event->acceptProposedAction();
    if (m_frame != nullptr) {
        m_frame->OnDropFiles(std::move(files));
    }
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    // The frame decides: its close hides and destroys this window itself.
    event->ignore();
    if (m_frame != nullptr) {
        m_frame->Close();
    }
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    if (!m_destroyed && GetSafeHwnd() != nullptr) {
        // Destroyed without a close: the window goes all the same, without calling back.
        m_pApp = nullptr;
        DestroyWindow();
    }
}

QMainWindow* CFrameWnd::Widget() const {
    return static_cast<QMainWindow*>(GetSafeHwnd());
}

bool CFrameWnd::LoadFrame(std::uint32_t resourceId, CWinApp* app, CCreateContext* context) {
    m_pApp = app;
    m_resourceId = resourceId;
    m_pContext = context;
    m_pDocument = context != nullptr ? context->currentDoc : nullptr;
    m_destroyed = false;

    CREATESTRUCT cs;
    cs.style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    cs.lpszName = DocStringField(resourceId, DocStringIndex::windowTitle);
    if (!PreCreateWindow(cs)) {
        return false;
    }
    Attach(new FrameWindow(this));
    m_strTitle = cs.lpszName;
    SetWindowText(m_strTitle);
    const int created = OnCreate(&cs);
    m_pContext = nullptr;
    if (created == -1) {
        // A failed creation leaves no window behind and tells no one: it never was a main window.
        CWinApp* owner = m_pApp;
        m_pApp = nullptr;
        DestroyWindow();
        m_pApp = owner;
        return false;
    }
    m_lowMemory = std::make_unique<LowMemoryMonitor>([this] { DeliverLowMemoryRequest(); });
    const AcceleratorResource* table = FindAcceleratorResource(resourceId);
    m_keys = std::make_unique<FrameKeys>(
        Widget(), table != nullptr ? *table : AcceleratorResource{},
        [this](CommandId id) {
            // An accelerator does what its menu item or button would, and only when they could.
            if (IsCommandEnabled(id)) {
                SendCommand(id);
            }
        },
        [this] { m_wndCommandBar.OpenMenu(0); });
    return true;
}

void CFrameWnd::UpdateFrameTitleForDocument(std::u16string_view documentName) {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    if (documentName.empty()) {
        SetWindowText(m_strTitle);
        return;
    }
    std::u16string title(documentName);
    if (!m_strTitle.empty()) {
        title += u" - " + m_strTitle;
    }
    SetWindowText(title);
}

void CFrameWnd::ResizeWindow(int width, int height) {
    QMainWindow* window = Widget();
    if (window == nullptr) {
        return;
    }
    window->resize(width, height);
    if (QLayout* layout = window->layout()) {
        layout->activate();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) {
    return true;
}

int CFrameWnd::OnCreate(CREATESTRUCT* /*cs*/) {
    if (!m_wndCommandBar.Create(this) || !m_wndCommandBar.InsertMenuBar(m_resourceId)) {
        return -1;
    }
    if (m_pContext != nullptr && m_pContext->newView) {
        std::unique_ptr<CView> view = m_pContext->newView();
        if (!view || !view->Create(this, m_pDocument)) {
            return -1;
        }
        m_pView = std::move(view);
        if (QWidget* client = m_pView->GetSafeHwnd()) {
            Widget()->setCentralWidget(client);
        }
    }
    return 0;
}

void CFrameWnd::OnDestroy() {
    m_pView.reset();
}

void CFrameWnd::OnHibernate() {}

void CFrameWnd::OnDropFiles(std::vector<std::string> /*hostPaths*/) {}

void CFrameWnd::RunAfterFirstPaint(std::function<void()> work) {
    QWidget* window = Widget();
    if (window == nullptr || !work) {
        return;
    }
    if (!window->isVisible()) {
        // A window that is not shown is never painted; the work waits for nothing.
        QTimer::singleShot(0, window, std::move(work));
        return;
    }
    new FirstPaintWatch(window, std::move(work));
}

void CFrameWnd::OnClose() {
    if (m_pDocument != nullptr && m_pDocument->GetDocTemplate() != nullptr) {
        // Closing the document destroys this frame (and then the document).
        m_pDocument->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::Close() {
    if (IsModalOpen()) {
        HoldUntilNoModal(m_closeHeld);
        return;
    }
    OnClose();
}

void CFrameWnd::DeliverLowMemoryRequest() {
    if (IsModalOpen()) {
        HoldUntilNoModal(m_hibernateHeld);
        return;
    }
    OnHibernate();
}

void CFrameWnd::HoldUntilNoModal(bool& held) {
    if (m_hibernateHeld || m_closeHeld) {
        held = true;  // one run carries out both
        return;
    }
    held = true;
    WhenNoModalIsOpen([this, life = GetLifeToken()] {
        if (life.expired()) {
            return;
        }
        const bool hibernate = std::exchange(m_hibernateHeld, false);
        const bool close = std::exchange(m_closeHeld, false);
        // The request as it came; a held close after it finds the frame gone.
        if (hibernate) {
            DeliverLowMemoryRequest();
        }
        if (close && !life.expired()) {
            Close();
        }
    });
}

void CFrameWnd::DestroyWindow() {
    if (m_destroyed) {
        return;
    }
    m_destroyed = true;
    OnDestroy();
    m_pView.reset();
    m_lowMemory.reset();
    m_keys.reset();
    if (QWidget* window = Detach()) {
        static_cast<FrameWindow*>(window)->Orphan();
        window->hide();
        // Later, not now: the close may come from one of the window's own buttons.
        window->deleteLater();
    }
    if (m_pApp != nullptr) {
        m_pApp->OnMainWindowDestroyed(this);
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* /*document*/, bool makeVisible) {
    const std::weak_ptr<const void> life = GetLifeToken();
    if (m_pView) {
        m_pView->OnInitialUpdate();
    }
    if (life.expired()) {
        return;
    }
    if (makeVisible) {
        ShowWindow(SW_SHOW);
    }
    // The keyboard starts in the list, not on the command bar's first button.
    if (m_pView) {
        m_pView->SetFocus();
    }
    RefreshCommandBar();
}

bool CFrameWnd::OnCmdMsg(CommandId id, CmdMsg kind, CCmdUI* cmdUI) {
    if (m_pView && m_pView->OnCmdMsg(id, kind, cmdUI)) {
        return true;
    }
    if (OnOwnCmdMsg(id, kind, cmdUI)) {
        return true;
    }
    return m_pApp != nullptr && m_pApp->OnCmdMsg(id, kind, cmdUI);
}

bool CFrameWnd::SendCommand(CommandId id) {
    const std::weak_ptr<const void> life = GetLifeToken();
    const bool handled = OnCmdMsg(id, CmdMsg::Command, nullptr);
    if (!life.expired()) {
        RefreshCommandBar();
    }
    return handled;
}

bool CFrameWnd::IsCommandEnabled(CommandId id) {
    CCmdUI probe;
    probe.m_nID = id;
    probe.DoUpdate(*this, true);
    return probe.IsEnabled();
}

void CFrameWnd::RefreshCommandBar() {
    if (!m_destroyed) {
        m_wndCommandBar.UpdateButtonStates();
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup) {
    if (popup == nullptr) {
        return;
    }
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<unsigned>(std::max(popup->GetMenuItemCount(), 0));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == kNoMenuItem) {
            continue;  // separators and sub-menus have no state of their own
        }
        state.DoUpdate(*this, true);
        // A rule that removed items (the recent-file list) leaves the index on the last item it
        // put in; step over items that carry the same command.
        const auto count = static_cast<unsigned>(std::max(popup->GetMenuItemCount(), 0));
        if (count < state.m_nIndexMax) {
            const unsigned removed = state.m_nIndexMax - count;
            state.m_nIndex = state.m_nIndex >= removed ? state.m_nIndex - removed : 0;
            while (state.m_nIndex < count &&
                   popup->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID) {
                ++state.m_nIndex;
            }
        }
        state.m_nIndexMax = count;
    }
}

}  // namespace framework
