#pragma once

// A report list control on a Qt model: columns with headings, rows of texts with a small image,
// multi-selection, hit-testing and item state. With LVS_SORTASCENDING the rows are kept in
// ascending order of their column-0 text: ASCII letters compared without case, then code point
// order, which is also the order of the platform's directory enumeration, so rows that arrive in
// that order append at the end. Keeping 100,000 rows costs little.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/geometry.h"
#include "framework/header_ctrl.h"
#include "framework/wnd.h"

class QMimeData;
class QTreeView;

namespace framework {

class CImageList;
class ListModel;
class ListWidget;

// List styles.
inline constexpr std::uint32_t LVS_REPORT = 0x0001;
inline constexpr std::uint32_t LVS_SINGLESEL = 0x0004;
inline constexpr std::uint32_t LVS_SHOWSELALWAYS = 0x0008;
inline constexpr std::uint32_t LVS_SORTASCENDING = 0x0010;
inline constexpr std::uint32_t LVS_EX_FULLROWSELECT = 0x0020;

// Item states and GetNextItem flags.
inline constexpr unsigned LVIS_FOCUSED = 0x0001;
inline constexpr unsigned LVIS_SELECTED = 0x0002;
inline constexpr unsigned LVNI_ALL = 0x0000;
inline constexpr unsigned LVNI_SELECTED = 0x0002;

// Hit-test flags. A point on a row but over neither its image nor its column-0 text gives the
// row's index with no flag.
inline constexpr unsigned LVHT_NOWHERE = 0x0001;
inline constexpr unsigned LVHT_ONITEMICON = 0x0002;
inline constexpr unsigned LVHT_ONITEMLABEL = 0x0004;
inline constexpr unsigned LVHT_ABOVE = 0x0008;
inline constexpr unsigned LVHT_BELOW = 0x0010;
inline constexpr unsigned LVHT_TORIGHT = 0x0020;
inline constexpr unsigned LVHT_TOLEFT = 0x0040;

// GetItemRect parts.
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;

inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVSIL_SMALL = 1;

// What the list tells its owner (the list view). Each is called on the user-interface thread
// while the gesture or key is handled.
class ListCtrlEvents {
  public:
    virtual ~ListCtrlEvents() = default;
    virtual void OnListDoubleTap() = 0;
    // The tap-and-hold gesture (a held press), with the point of the gesture in screen
    // coordinates.
    virtual void OnListTapAndHold(Point screen) = 0;
    // A mouse's right click (or a context-menu request at a point), in screen coordinates.
    // Base: the tap-and-hold.
    virtual void OnListRightClick(Point screen) { OnListTapAndHold(screen); }
    // The keyboard's context-menu request (the Menu key, Shift+F10) for the current row (-1 when
    // there is none), with the screen point beside that row where a menu belongs.
    virtual void OnListContextKey(int row, Point screen) {
        (void)row;
        (void)screen;
    }
    // A key pressed with Alt held (WM_SYSKEYDOWN), as a virtual-key code; only Enter is reported.
    virtual void OnListSysKey(unsigned virtualKey) { (void)virtualKey; }
    // A character typed into the list. Returns true when the list's default key handling is
    // to follow.
    virtual bool OnListChar(unsigned character) = 0;
    // A click on the header of `column` (LVN_COLUMNCLICK).
    virtual void OnListColumnClick(int column) { (void)column; }
    // The selected rows are dragged out of the list (LVN_BEGINDRAG): the file URLs a drop of
    // them receives, the files complete before this returns; none: nothing is dragged.
    virtual std::vector<std::string> OnListBeginDrag() { return {}; }
    virtual void OnListSelectionChanged() = 0;
};

class CListCtrl : public CWnd {
  public:
    CListCtrl();
    ~CListCtrl() override;

    // Makes the list's widget as a child of `parent` (or top-level without one) with the LVS_
    // styles of `style`. False when the list exists already.
    bool Create(std::uint32_t style, QWidget* parent);
    QTreeView* Widget() const;
    void SetEvents(ListCtrlEvents* events);

    std::uint32_t GetStyle() const { return m_style; }
    std::uint32_t GetExtendedStyle() const { return m_exStyle; }
    std::uint32_t SetExtendedStyle(std::uint32_t exStyle);

    // Columns. InsertColumn returns the new column's index, -1 on failure; a width of -1 leaves
    // the column's width as the list chooses it.
    int InsertColumn(int column, std::u16string_view heading, int format = LVCFMT_LEFT,
                     int width = -1);
    int GetColumnCount() const;
    std::u16string GetColumnHeading(int column) const;
    bool SetColumnWidth(int column, int cx);
    int GetColumnWidth(int column) const;
    // The header control, or null when the list has no columns support (never, in report view).
    CHeaderCtrl* GetHeaderCtrl();

    // Rows. InsertItem returns the index the row now has (with LVS_SORTASCENDING the sort decides
    // it, otherwise `item` clamped to the row count), -1 on failure.
    int InsertItem(int item, std::u16string_view text, int image = -1);
    bool SetItemText(int item, int subItem, std::u16string_view text);
    std::u16string GetItemText(int item, int subItem) const;
    // The same without a copy: valid until the list next changes.
    std::u16string_view GetItemTextView(int item, int subItem) const;
    int GetItemImage(int item) const;
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int GetItemCount() const;

    // Selection and state. GetNextItem(-1, LVNI_SELECTED) is the first selected row; -1 when
    // none follows `start`. SetItemState on item -1 applies to every row.
    int GetNextItem(int start, unsigned flags) const;
    bool SetItemState(int item, unsigned state, unsigned mask);
    unsigned GetItemState(int item, unsigned mask) const;
    int GetSelectedCount() const;

    // A number kept with each row (the row's item data), 0 until set.
    bool SetItemData(int item, std::uint64_t data);
    std::uint64_t GetItemData(int item) const;
    // Puts the rows in the order of `compare` (negative when row a comes before row b, by their
    // indices before the sort); rows it finds equal keep their order, and the selection stays
    // on the same rows.
    void SortItems(const std::function<int(int, int)>& compare);
    // The header's sort arrow on `column`, pointing up for ascending; -1 shows none.
    void SetSortIndicator(int column, bool ascending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_sortAscending; }

    // The column that takes whatever width the others leave; SetColumnWidth then gives the
    // least width it keeps. -1: none.
    void SetFillColumn(int column);

    // Hit-testing in client coordinates. Returns the row's index or -1, with LVHT_ flags.
    int HitTest(Point client, unsigned* flags = nullptr) const;
    // A row's rectangle in client coordinates: the whole row, its image or its column-0 text.
    bool GetItemRect(int item, Rect* rect, int code) const;

    // The small images shown in column 0. The list keeps its own copy of the images.
    void SetImageList(const CImageList* images, int which);

    // What the gestures and keys of a user deliver, for drivers that play a user's part: the
    // same handling a real event gets, default processing included.
    void SendDoubleTap();
    void SendTapAndHold(Point screen);
    void SendRightClick(Point screen);
    void SendColumnClick(int column);
    // What a drag of the selected rows carries, made as the widget makes it when the drag starts
    // (ListWidget::DragData); null when it offers nothing, and then no drag starts.
    std::unique_ptr<QMimeData> SendBeginDrag();
    void SendChar(unsigned character);

    // How long a press must be held to count as tap-and-hold (700 ms unless set).
    void SetHoldDelay(int milliseconds);

    // While one lives, rows appended to the list reach its widget together, at the latest when
    // it ends: a list filled row by row tells the widget once. What the list's members give is
    // the same throughout, and every member that reaches the widget, Widget() too, tells it of
    // the rows first, so the widget is never seen without them.
    class Filling {
      public:
        explicit Filling(CListCtrl& list);
        ~Filling();
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

      private:
        CListCtrl& m_list;
    };

  private:
    ListWidget* List() const;

    std::unique_ptr<ListModel> m_model;
    ListCtrlEvents* m_events = nullptr;
    std::unique_ptr<CHeaderCtrl> m_header;
    std::uint32_t m_style = 0;
    std::uint32_t m_exStyle = 0;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};

}  // namespace framework
