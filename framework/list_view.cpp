/*
 * Passes the events of the list control inside a view on to the view's overridable hooks.
 * CreateViewWindow registers the view as the list's event receiver, and the destructor withdraws
 * it.
 */
#include "framework/list_view.h"

#include "framework/frame_wnd.h"

namespace framework {

CListView::CListView() = default;

CListView::~CListView() {
    // m_list outlives this body, so an event raised while it is torn down would otherwise reach a
    // partly destroyed view.
    m_list.SetEvents(nullptr);
}

bool CListView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszClass = u"SysListView32";
    cs.style |= AFX_WS_DEFAULT_VIEW;
    return CView::PreCreateWindow(cs);
}

bool CListView::CreateViewWindow(const CREATESTRUCT& cs, QWidget* parent) {
    if (!m_list.Create(cs.style, parent)) {
        return false;
    }
    m_list.SetEvents(this);
    // The view takes the list's own window handle, so both stand for one window.
    Attach(m_list.GetSafeHwnd());
    return true;
}

void CListView::OnChar(unsigned /*character*/, unsigned /*repeatCount*/, unsigned /*flags*/) {
    m_defaultKeyHandling = true;
}

void CListView::OnSelectionChanged() {
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->RefreshCommandBar();
    }
}

void CListView::OnListDoubleTap() {
    OnDblClk();
}

void CListView::OnListTapAndHold(Point screen) {
    OnTapAndHold(screen);
}

void CListView::OnListRightClick(Point screen) {
    OnRightClick(screen);
}

void CListView::OnListColumnClick(int column) {
    OnColumnClick(column);
}

std::vector<std::string> CListView::OnListBeginDrag() {
    return OnBeginDrag();
}

void CListView::OnListContextKey(int row, Point screen) {
    OnContextKey(row, screen);
}

void CListView::OnListSysKey(unsigned virtualKey) {
    OnSysKeyDown(virtualKey);
}

bool CListView::OnListChar(unsigned character) {
    // Taken before the handler runs, because afterwards no member may be read until the token
    // shows the view still exists. The flag is cleared for each character, so only a call to the
    // base OnChar during this one asks for default handling.
    const std::weak_ptr<const void> life = GetLifeToken();
    m_defaultKeyHandling = false;
    OnChar(character, 1, 0);
    // A handler that destroyed the view leaves no list to do the default handling.
    return !life.expired() && m_defaultKeyHandling;
}

void CListView::OnListSelectionChanged() {
    OnSelectionChanged();
}

}  // namespace framework
