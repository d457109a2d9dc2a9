/*
 * Puts a list control's calls on top of a Qt view: row texts, data and images go to the model,
 * while selection, column widths and hit tests go to the widget. The model exists from
 * construction, the widget only after Create; until then, calls that need the widget answer with
 * false, zero, null or -1, or do nothing. The widget is reached through List(), which first has
 * the model announce its rows, so that row numbers mean the same to both. Events end at the
 * ListCtrlEvents given to SetEvents.
 */
#include "framework/list_ctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>

#include "framework/geometry_qt.h"
#include "framework/image_list.h"
#include "framework/list_model.h"
#include "framework/list_widget.h"
#include "framework/text_qt.h"

namespace framework {
int CHeaderCtrl::GetItemCount() const {
    return m_list.GetColumnCount();
}

CListCtrl::CListCtrl() : m_model(std::make_unique<ListModel>()) {}

CListCtrl::~CListCtrl() {
    // The widget outlives this object, so it is cut off first: no more events, and no pointer to
    // the model, which is freed with this object.
    if (ListWidget* widget = List()) {
        widget->SetEvents(nullptr);
        widget->setModel(nullptr);
        widget->hide();
        // Later, not now: this may run inside one of the widget's own event handlers.
        widget->deleteLater();
    }
}

ListWidget* CListCtrl::List() const {
    // Whatever reaches the widget finds every row of the list there.
    m_model->Announce();
    // Create attaches a ListWidget, so the cast holds.
    return static_cast<ListWidget*>(GetSafeHwnd());
}

// Rows added while a Filling lives are held back, and its destructor releases them on every way
// out of the scope. A call that goes through List() still has them announced.
CListCtrl::Filling::Filling(CListCtrl& list) : m_list(list) {
    m_list.m_model->HoldAppends();
}

CListCtrl::Filling::~Filling() {
    m_list.m_model->ReleaseAppends();
}

QTreeView* CListCtrl::Widget() const {
    return List();
}

bool CListCtrl::Create(std::uint32_t style, QWidget* parent) {
    if (List() != nullptr) {
        return false;
    }
    m_style = style;
    auto* widget = new ListWidget(parent);
    widget->setModel(m_model.get());
    widget->setSelectionMode((style & LVS_SINGLESEL) != 0 ? QAbstractItemView::SingleSelection
                                                          : QAbstractItemView::ExtendedSelection);
    widget->SetEvents(m_events);
    // Connected after setModel, which gives the view its selection model. The events are read from
    // the widget at each change, so a later SetEvents counts, and the null set in the destructor
    // silences this.
    QObject::connect(widget->selectionModel(), &QItemSelectionModel::selectionChanged, widget,
                     [widget] {
                         if (ListCtrlEvents* events = widget->Events()) {
                             events->OnListSelectionChanged();
                         }
                     });
    Attach(widget);
    return true;
}

void CListCtrl::SetEvents(ListCtrlEvents* events) {
    m_events = events;
    if (ListWidget* widget = List()) {
        widget->SetEvents(events);
    }
}

std::uint32_t CListCtrl::SetExtendedStyle(std::uint32_t exStyle) {
    const std::uint32_t previous = m_exStyle;
    m_exStyle = exStyle;
    return previous;
}

int CListCtrl::InsertColumn(int column, std::u16string_view heading, int /*format*/, int width) {
    if (column < 0) {
        return -1;
    }
    // The width goes to the column the model reports, not to the number asked for; a negative
    // width leaves the view's own.
    const int at = m_model->InsertColumn(column, ToQString(heading));
    if (width >= 0) {
        SetColumnWidth(at, width);
    }
    return at;
}

int CListCtrl::GetColumnCount() const {
    return m_model->columnCount();
}

std::u16string CListCtrl::GetColumnHeading(int column) const {
    return m_model->Heading(column).toStdU16String();
}

bool CListCtrl::SetColumnWidth(int column, int cx) {
    ListWidget* widget = List();
    if (widget == nullptr || column < 0 || column >= GetColumnCount() || cx < 0) {
        return false;
    }
    // For the fill column `cx` sets a minimum instead of a width.
    if (column == widget->FillColumn()) {
        widget->SetFillMinimum(cx);
    } else {
        widget->setColumnWidth(column, cx);
    }
    return true;
}

void CListCtrl::SetFillColumn(int column) {
    if (ListWidget* widget = List()) {
        widget->SetFillColumn(column);
    }
}

bool CListCtrl::SetItemData(int item, std::uint64_t data) {
    return m_model->SetData(item, data);
}

std::uint64_t CListCtrl::GetItemData(int item) const {
    return m_model->Data(item);
}

void CListCtrl::SortItems(const std::function<int(int, int)>& compare) {
    // Turns a three-way result into the less-than that a sort wants: -1 puts `a` first, and 0 is
    // false both ways round, so the two count as equal.
    m_model->SortRows([&compare](int a, int b) { return compare(a, b) < 0; });
}

void CListCtrl::SetSortIndicator(int column, bool ascending) {
    m_sortColumn = column;
    m_sortAscending = ascending;
    ListWidget* widget = List();
    if (widget == nullptr) {
        return;
    }
    widget->header()->setSortIndicatorShown(column >= 0);
    // The style draws the arrow for the order, as the desktop's other lists show theirs.
    widget->header()->setSortIndicator(column,
                                       ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int CListCtrl::GetColumnWidth(int column) const {
    ListWidget* widget = List();
    if (widget == nullptr || column < 0 || column >= GetColumnCount()) {
        return 0;
    }
    return widget->columnWidth(column);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
    if (!m_header) {
        m_header = std::make_unique<CHeaderCtrl>(*this);
    }
    return m_header.get();
}

int CListCtrl::InsertItem(int item, std::u16string_view text, int image) {
    if (item < 0) {
        return -1;
    }
    return m_model->InsertRow(item, text, image, (m_style & LVS_SORTASCENDING) != 0);
}

bool CListCtrl::SetItemText(int item, int subItem, std::u16string_view text) {
    return m_model->SetText(item, subItem, text);
}

std::u16string CListCtrl::GetItemText(int item, int subItem) const {
    return std::u16string(m_model->Text(item, subItem));
}

std::u16string_view CListCtrl::GetItemTextView(int item, int subItem) const {
    return m_model->Text(item, subItem);
}

int CListCtrl::GetItemImage(int item) const {
    return m_model->Image(item);
}

bool CListCtrl::DeleteItem(int item) {
    return m_model->RemoveRow(item);
}

bool CListCtrl::DeleteAllItems() {
    m_model->RemoveAllRows();
    return true;
}

int CListCtrl::GetItemCount() const {
    return m_model->Rows();
}

int CListCtrl::GetNextItem(int start, unsigned flags) const {
    const int count = GetItemCount();
    // One past `start`, so passing in the last result steps on, and -1 begins at row 0.
    const int from = std::max(start + 1, 0);
    if ((flags & LVNI_SELECTED) == 0) {
        return from < count ? from : -1;
    }
    ListWidget* widget = List();
    if (widget == nullptr || widget->selectionModel() == nullptr) {
        return -1;
    }
    // The nearest selected row after `start`: the lowest top among the selection's ranges that
    // reach past it. Costs the number of ranges, not the number of rows.
    int next = -1;
    for (const QItemSelectionRange& range : widget->selectionModel()->selection()) {
        // With rows 2 to 4 and 8 to 9 selected, a start of 2 gives 3, from inside the first range;
        // a start of 4 skips that range and gives 8. The ranges come in no set order, so all of
        // them are looked at.
        if (range.bottom() < from) {
            continue;
        }
        const int candidate = std::max(range.top(), from);
        if (next < 0 || candidate < next) {
            next = candidate;
        }
    }
    return next < count ? next : -1;
}

bool CListCtrl::SetItemState(int item, unsigned state, unsigned mask) {
    ListWidget* widget = List();
    const int count = GetItemCount();
    // Row -1 stands for all rows. Without columns there is no cell to build a selection from, so
    // the call fails.
    if (widget == nullptr || item < -1 || item >= count || GetColumnCount() == 0) {
        return false;
    }
    QItemSelectionModel* selection = widget->selectionModel();
    // `mask` says which states to change and `state` what they become. An empty list skips this
    // step, as row -1 would give a range from 0 to -1.
    if ((mask & LVIS_SELECTED) != 0 && count > 0) {
        const bool select = (state & LVIS_SELECTED) != 0;
        const int first = item < 0 ? 0 : item;
        const int last = item < 0 ? count - 1 : item;
        const QItemSelection rows(m_model->index(first, 0),
                                  m_model->index(last, GetColumnCount() - 1));
        QItemSelectionModel::SelectionFlags how =
            select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        // The selection model does not know the view's single selection mode, so the old row has
        // to be cleared here.
        if (select && (m_style & LVS_SINGLESEL) != 0) {
            how = QItemSelectionModel::ClearAndSelect;
        }
        selection->select(rows, how | QItemSelectionModel::Rows);
    }
    if ((mask & LVIS_FOCUSED) != 0 && item >= 0) {
        // Taking the focus away sets an invalid current index. NoUpdate leaves the selection as it
        // is, which the view's own setCurrentIndex could change.
        const QModelIndex index =
            (state & LVIS_FOCUSED) != 0 ? m_model->index(item, 0) : QModelIndex();
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    return true;
}

unsigned CListCtrl::GetItemState(int item, unsigned mask) const {
    ListWidget* widget = List();
    if (widget == nullptr || item < 0 || item >= GetItemCount()) {
        return 0;
    }
    unsigned state = 0;
    QItemSelectionModel* selection = widget->selectionModel();
    if ((mask & LVIS_SELECTED) != 0 && selection->isRowSelected(item, QModelIndex())) {
        state |= LVIS_SELECTED;
    }
    if ((mask & LVIS_FOCUSED) != 0 && selection->currentIndex().isValid() &&
        selection->currentIndex().row() == item) {
        state |= LVIS_FOCUSED;
    }
    return state;
}

int CListCtrl::GetSelectedCount() const {
    int count = 0;
    // Each search starts after the row found before, so no row counts twice.
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) {
        ++count;
    }
    return count;
}

int CListCtrl::HitTest(Point client, unsigned* flags) const {
    unsigned found = 0;
    int row = -1;
    ListWidget* widget = List();
    if (widget != nullptr) {
        const QPoint point = ToQPoint(client);
        // Outside the widget the flags can combine: (-5, -3) gives LVHT_ABOVE with LVHT_TOLEFT.
        // The far edges lie outside, so x = 200 on a width of 200 is to the right. The row stays
        // -1.
        if (point.y() < 0) {
            found |= LVHT_ABOVE;
        } else if (point.y() >= widget->height()) {
            found |= LVHT_BELOW;
        }
        if (point.x() < 0) {
            found |= LVHT_TOLEFT;
        } else if (point.x() >= widget->width()) {
            found |= LVHT_TORIGHT;
        }
        if (found == 0) {
            row = widget->RowAtHeight(point);
            if (row < 0) {
                found = LVHT_NOWHERE;
            } else if (widget->IconRect(row).contains(point)) {
                found = LVHT_ONITEMICON;
            } else if (widget->LabelRect(row).contains(point)) {
                found = LVHT_ONITEMLABEL;
            }
        }
    } else {
        found = LVHT_NOWHERE;
    }
    if (flags != nullptr) {
        *flags = found;
    }
    return row;
}

bool CListCtrl::GetItemRect(int item, Rect* rect, int code) const {
    ListWidget* widget = List();
    if (widget == nullptr || rect == nullptr) {
        return false;
    }
    QRect found;
    switch (code) {
        case LVIR_BOUNDS:
            found = widget->RowRect(item);
            break;
        case LVIR_ICON:
            found = widget->IconRect(item);
            break;
        case LVIR_LABEL:
            found = widget->LabelRect(item);
            break;
        default:
            return false;
    }
    // An empty rectangle counts as failure, and `rect` is then left untouched.
    if (found.isEmpty()) {
        return false;
    }
    *rect = FromQRect(found);
    return true;
}

void CListCtrl::SetImageList(const CImageList* images, int /*which*/) {
    // Either way a temporary vector goes to the model, so the list does not depend on `images`
    // afterwards; null clears the pictures.
    m_model->SetImages(images != nullptr ? images->Images() : std::vector<QPixmap>());
}

void CListCtrl::SetHoldDelay(int milliseconds) {
    if (ListWidget* widget = List()) {
        widget->SetHoldDelay(milliseconds);
    }
}

void CListCtrl::SendDoubleTap() {
    // Goes straight to the events without touching the widget, and does nothing when none are set;
    // the Send functions for tap and hold and for right click work the same way.
    if (m_events != nullptr) {
        m_events->OnListDoubleTap();
    }
}

std::unique_ptr<QMimeData> CListCtrl::SendBeginDrag() {
    ListWidget* widget = List();
    return widget != nullptr ? widget->DragData() : nullptr;
}

void CListCtrl::SendTapAndHold(Point screen) {
    if (m_events != nullptr) {
        m_events->OnListTapAndHold(screen);
    }
}

void CListCtrl::SendRightClick(Point screen) {
    if (m_events != nullptr) {
        m_events->OnListRightClick(screen);
    }
}

void CListCtrl::SendColumnClick(int column) {
    // Checked here so that the handler gets only columns that exist.
    if (m_events != nullptr && column >= 0 && column < GetColumnCount()) {
        m_events->OnListColumnClick(column);
    }
}

void CListCtrl::SendChar(unsigned character) {
    ListWidget* widget = List();
    // Without a widget the character still reaches the events; with one it goes to the widget's
    // DeliverCharacter instead.
    if (widget == nullptr) {
        if (m_events != nullptr) {
            m_events->OnListChar(character);
        }
        return;
    }
    const bool enter = character == 13;
    const QString text = QString(QChar(static_cast<char16_t>(character)));
    // Only a carriage return (13) gets a real key code; other characters travel as the event's
    // text. The event lives on the stack, so it is good only during this call.
    QKeyEvent event(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                    text);
    widget->DeliverCharacter(character, &event);
}

}  // namespace framework
