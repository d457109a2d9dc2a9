#pragma once

// A view that is itself a report list control ("SysListView32"). The list's gestures reach the
// view's hooks; the hooks' base versions give the default processing.

#include <cstdint>

#include "framework/list_ctrl.h"
#include "framework/view.h"

namespace framework {

// The styles a list view is constructed with: child, visible, bordered.
inline constexpr std::uint32_t AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

class CListView : public CView, private ListCtrlEvents {
  public:
    CListView();
    ~CListView() override;

    CListCtrl& GetListCtrl() { return m_list; }
    const CListCtrl& GetListCtrl() const { return m_list; }

    // Adds the default view styles and the list's window class, then the base's pre-creation.
    bool PreCreateWindow(CREATESTRUCT& cs) override;

  protected:
    // Double tap on the list (the reflected NM_DBLCLK). Base: nothing.
    virtual void OnDblClk() {}
    // Tap-and-hold on the list (the reflected GN_CONTEXTMENU), the point in screen coordinates.
    // Base: nothing.
    virtual void OnTapAndHold(Point screen) { (void)screen; }
    // A click on the header of `column`. Base: nothing.
    virtual void OnColumnClick(int column) { (void)column; }
    // A mouse's right click on the list, the point in screen coordinates. Base: the
    // tap-and-hold.
    virtual void OnRightClick(Point screen) { OnTapAndHold(screen); }
    // The keyboard's context-menu request for `row` (-1: no current row), the menu's place in
    // screen coordinates. Base: nothing.
    virtual void OnContextKey(int row, Point screen) {
        (void)row;
        (void)screen;
    }
    // A key pressed with Alt held (WM_SYSKEYDOWN), as a virtual-key code. Base: nothing.
    virtual void OnSysKeyDown(unsigned virtualKey) { (void)virtualKey; }
    // A character typed into the list (WM_CHAR). Calling the base asks for the list's default
    // key handling once the override returns.
    virtual void OnChar(unsigned character, unsigned repeatCount, unsigned flags);
    // The selected rows are dragged out: the file URLs to offer (see ListCtrlEvents). Base: none.
    virtual std::vector<std::string> OnBeginDrag() { return {}; }
    // The selection changed. Base: the parent frame refreshes its command bar.
    virtual void OnSelectionChanged();

    bool CreateViewWindow(const CREATESTRUCT& cs, QWidget* parent) override;

  private:
    void OnListDoubleTap() override;
    void OnListTapAndHold(Point screen) override;
    void OnListRightClick(Point screen) override;
    void OnListColumnClick(int column) override;
    std::vector<std::string> OnListBeginDrag() override;
    void OnListContextKey(int row, Point screen) override;
    void OnListSysKey(unsigned virtualKey) override;
    bool OnListChar(unsigned character) override;
    void OnListSelectionChanged() override;

    CListCtrl m_list;
    bool m_defaultKeyHandling = false;
};

}  // namespace framework
