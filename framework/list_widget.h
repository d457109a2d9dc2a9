#pragma once

// The widget of a list control: a flat, report-style tree view that turns the user's gestures
// into the list's notifications (double tap, tap-and-hold, characters, selection change) and
// knows where a row's image and text are drawn.

#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTimer>
#include <QTreeView>

#include <memory>

class QMimeData;

namespace framework {

class ListCtrlEvents;

class ListWidget final : public QTreeView {
  public:
    explicit ListWidget(QWidget* parent);

    void SetEvents(ListCtrlEvents* events) { m_events = events; }
    ListCtrlEvents* Events() const { return m_events; }

    // The column that takes the width the others leave (at least `minimum`); -1 for none.
    void SetFillColumn(int column);
    int FillColumn() const { return m_fillColumn; }
    void SetFillMinimum(int minimum);

    // How long a press must be held to count as tap-and-hold.
    void SetHoldDelay(int milliseconds) { m_holdTimer.setInterval(milliseconds); }

    // Rectangles of row `row` in this widget's coordinates (empty when the row has no cell).
    QRect RowRect(int row) const;
    QRect IconRect(int row) const;
    QRect LabelRect(int row) const;
    // The row under `point` (widget coordinates) judged by height alone, -1 when none.
    int RowAtHeight(QPoint point) const;

    // What typing `character` does: the list's handling, then the default one when asked for.
    void DeliverCharacter(unsigned character, QKeyEvent* event);
    void DeliverTapAndHold(QPoint screen);
    void DeliverRightClick(QPoint screen);
    // The keyboard's context-menu request: for the current row, at its label's left edge just
    // below the row; with no current row, at the list's top left corner.
    void DeliverContextKey();
    // What a drag of the selected rows carries, made when it starts: the URLs the list's events
    // give for them (OnListBeginDrag: the files, complete before the drag begins) as
    // text/uri-list. Null when they give none, and then no drag starts.
    std::unique_ptr<QMimeData> DragData();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Drags the selected rows out as the files the list's events make of them.
    void startDrag(Qt::DropActions supportedActions) override;
    // The viewport changed its size (the window did, or a scroll bar came or went).
    void updateGeometries() override;
    // Whether the header is pressed: a section resized meanwhile is the person's drag.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QStyleOptionViewItem CellOption(int row) const;
    void OnHoldTimeout();
    void FitFillColumn();
    // Widens the first shown column after the fill column by `width` (narrows it, when negative)
    // down to the header's least section size.
    void GiveToNextColumn(int width);

    ListCtrlEvents* m_events = nullptr;
    QTimer m_holdTimer;
    QPoint m_pressScreen;
    QPoint m_pressLocal;
    QItemSelection m_selectionBeforePress;
    QPersistentModelIndex m_currentBeforePress;
    bool m_holdFired = false;
    int m_fillColumn = -1;
    int m_fillMinimum = 0;
    bool m_fitting = false;
    bool m_headerPressed = false;
};

}  // namespace framework
