#pragma once

// The main frame: a top-level window with the command bar and one client view. Commands reach
// the active view (and its document) first, then the frame, then the application. Closing the
// frame (its close button, Close(), or the low-memory request's default answer in derived
// frames) closes the document, destroys the frame and its view, and ends the application's loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/command_bar.h"
#include "framework/wnd.h"

class QMainWindow;

namespace framework {

class CDocument;
class CMenu;
class CView;
class CWinApp;
class FrameKeys;
class LowMemoryMonitor;

// What a frame needs to make its view during creation.
struct CCreateContext {
    std::function<std::unique_ptr<CView>()> newView;
    CDocument* currentDoc = nullptr;
};

class CFrameWnd : public CWnd {
  public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the frame's window for resource `resourceId` (the command bar's menu, the title from
    // the document string, the accelerator table) and runs OnCreate. False when creation fails;
    // the window is then gone.
    bool LoadFrame(std::uint32_t resourceId, CWinApp* app, CCreateContext* context);

    // Pre-creation hook. Base: true.
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Creation (WM_CREATE). Base: creates the command bar with the frame's menu and the client
    // view. Returns 0, or -1 to fail the creation.
    virtual int OnCreate(CREATESTRUCT* cs);
    // Destruction (WM_DESTROY). Base: destroys the view.
    virtual void OnDestroy();
    // The platform's low-memory request (WM_HIBERNATE). Base: nothing.
    virtual void OnHibernate();
    // Close request (WM_CLOSE). Base: closes the document, which destroys this frame.
    virtual void OnClose();
    // Files dropped on the window (WM_DROPFILES), as host paths. Base: nothing.
    virtual void OnDropFiles(std::vector<std::string> hostPaths);

    // Runs `work` from the event loop once the window has been painted for the first time, so
    // that the window shows before long work starts; at once (still queued) when the window is
    // not shown. Work that has not run when the window goes is dropped.
    void RunAfterFirstPaint(std::function<void()> work);

    // Sends WM_CLOSE synchronously. The frame object is gone when this returns, unless a modal
    // interaction is open: then the close is held until the last one has returned.
    void Close();
    // What the low-memory monitor (or a driver) sends: runs OnHibernate, or, while a modal
    // interaction is open, holds it until the last one has returned.
    void DeliverLowMemoryRequest();
    // Destroys the window and the view (OnDestroy runs), then tells the application.
    void DestroyWindow();

    // The title names the open document before the application, "a.zip - Dunmere Unzip", as
    // desktop windows do; with no document name, the application's title alone (the document
    // string's window title).
    void UpdateFrameTitleForDocument(std::u16string_view documentName);

    // Resizes the window to `width` x `height` pixels; its contents are laid out anew before
    // this returns, as after a person's resize.
    void ResizeWindow(int width, int height);

    // The first update of the view, then the frame is shown when `makeVisible`.
    void InitialUpdateFrame(CDocument* document, bool makeVisible);

    CView* GetActiveView() const { return m_pView.get(); }
    CDocument* GetActiveDocument() const { return m_pDocument; }
    CWinApp* GetApp() const { return m_pApp; }
    CCommandBar* GetCommandBar() { return &m_wndCommandBar; }
    CMenu* GetMenu() { return m_wndCommandBar.GetMenu(); }
    QMainWindow* Widget() const;

    // Routing: view (and document), frame, application.
    bool OnCmdMsg(CommandId id, CmdMsg kind, CCmdUI* cmdUI) override;
    // Delivers a command as the menu and the command bar do; the bar's states are refreshed
    // afterwards while the frame still exists.
    bool SendCommand(CommandId id) override;
    // The command's state through the routing, as a menu item or button would get it.
    bool IsCommandEnabled(CommandId id);
    // Requests every command-bar button's state again.
    void RefreshCommandBar();
    // Updates the states of `popup`'s items through the routing, as before the popup shows.
    void OnInitMenuPopup(CMenu* popup);

  protected:
    CCommandBar m_wndCommandBar;

  private:
    CWinApp* m_pApp = nullptr;
    CDocument* m_pDocument = nullptr;
    CCreateContext* m_pContext = nullptr;
    std::uint32_t m_resourceId = 0;
    std::u16string m_strTitle;
    std::unique_ptr<CView> m_pView;
    // Arranges for the held requests to be carried out once no modal is open.
    void HoldUntilNoModal(bool& held);

    std::unique_ptr<LowMemoryMonitor> m_lowMemory;
    std::unique_ptr<FrameKeys> m_keys;
    bool m_destroyed = false;
    bool m_hibernateHeld = false;
    bool m_closeHeld = false;
};

}  // namespace framework
