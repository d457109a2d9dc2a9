/*
 * Wraps, draws, scrolls and selects text, laying out lines only as they are needed. LayoutOf
 * builds a line's rows on first use and keeps them in m_layouts, and painting, hit testing and
 * scrolling read rows through it. The scroll place is m_top, a line and a row, held at or before
 * m_lastTop; the bar follows by line alone. After a change of text, width or font the layouts must
 * be cleared and UpdateRange called. Mouse positions become offsets into the whole text in
 * OffsetAt.
 */
#include "framework/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

#include "framework/text_qt.h"

namespace framework {
namespace {

// The space between the frame and the text, as the edit box it replaces leaves.
constexpr int kMargin = 4;
// Lines kept laid out around the top of the box; a jump further drops the rest.
constexpr std::size_t kLayoutsAbove = 32;
constexpr std::size_t kLayoutsBelow = 160;

// Borrows the characters uncopied: the result is valid only while the viewed text lives.
QString RawString(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                static_cast<qsizetype>(text.size()));
}

qreal HeightOf(const QTextLayout& layout) {
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

}  // namespace

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    // Runs before any text is set, so an empty TextLines must still count one line: LastTop
    // computes Count() - 1.
    UpdateRange();
}

// m_layouts is the last member, so it is destroyed first, while the text its layouts point into
// still exists.
TextView::~TextView() = default;

// Layouts go first because they read the old characters; UpdateRange goes after the resets because
// it measures the new lines and reads m_top.
void TextView::SetText(SharedText text) {
    m_layouts.clear();
    m_text = std::move(text);
    m_lines = TextLines(m_text.View());
    m_top = {};
    m_anchor = 0;
    m_cursor = 0;
    m_dragging = false;
    UpdateRange();
    viewport()->update();
}

void TextView::SetSelection(std::size_t anchor, std::size_t cursor) {
    m_anchor = std::min(anchor, m_text.size());
    m_cursor = std::min(cursor, m_text.size());
    viewport()->update();
}

void TextView::SelectAll() {
    SetSelection(0, m_text.size());
}

std::u16string TextView::SelectedText() const {
    const std::size_t start = SelectionStart();
    return BoxText(m_text.View().substr(start, SelectionEnd() - start));
}

void TextView::Copy() const {
    if (SelectionStart() == SelectionEnd()) {
        return;
    }
    QApplication::clipboard()->setText(ToQString(SelectedText()));
}

qreal TextView::TextWidth() const {
    // At least 1: a viewport 6 pixels wide would give 6 - 8 = -2.
    return std::max(1, viewport()->width() - 2 * kMargin);
}

// The reference holds until the layout is erased; adding other lines to the map does not move it.
QTextLayout& TextView::LayoutOf(std::size_t line) {
    std::unique_ptr<QTextLayout>& slot = m_layouts[line];
    if (!slot) {
        // The layout reads the shared text in place; layouts go before the text does.
        slot = std::make_unique<QTextLayout>(RawString(m_lines.Text(line)), font(), viewport());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        slot->setTextOption(option);
        slot->setCacheEnabled(true);
        const qreal width = TextWidth();
        qreal y = 0;
        slot->beginLayout();
        for (QTextLine row = slot->createLine(); row.isValid(); row = slot->createLine()) {
            row.setLeadingIncluded(true);
            row.setLineWidth(width);
            row.setPosition(QPointF(0, y));
            y += row.height();
        }
        slot->endLayout();
    }
    return *slot;
}

int TextView::LayoutRowCount(std::size_t line) {
    return LayoutOf(line).lineCount();
}

// One row fewer than fit, so a page step keeps a row in sight: 204 pixels with 20-pixel rows give
// 200 / 20 - 1 = 9.
int TextView::PageRows() const {
    return std::max(1, (viewport()->height() - kMargin) / fontMetrics().lineSpacing() - 1);
}

TextView::Position TextView::LastTop() {
    const qreal room = viewport()->height() - kMargin;
    Position top{m_lines.Count() - 1, RowsOf(m_lines.Count() - 1) - 1};
    qreal used = 0;
    for (std::size_t line = m_lines.Count(); line-- > 0;) {
        const QTextLayout& layout = LayoutOf(line);
        for (int row = layout.lineCount(); row-- > 0;) {
            used += layout.lineAt(row).height();
            if (used > room) {
                return top;
            }
            top = {line, row};
        }
        // Only the last screen is needed; the lines above it stay unlaid.
    }
    return top;
}

void TextView::UpdateRange() {
    m_lastTop = LastTop();
    if (m_top.line > m_lastTop.line ||
        (m_top.line == m_lastTop.line && m_top.row > m_lastTop.row)) {
        m_top = m_lastTop;
    }
    // The line may now wrap into fewer rows: row 5 of a line that has 3 becomes row 2.
    m_top.row = std::min(m_top.row, RowsOf(m_top.line) - 1);
    // Moving the bar calls back into scrollContentsBy, which would put the top on row 0 of its
    // line; the flag makes it return at once.
    m_movingBar = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(std::min<std::size_t>(m_lastTop.line, INT_MAX)));
    bar->setPageStep(PageRows());
    bar->setValue(static_cast<int>(std::min<std::size_t>(m_top.line, INT_MAX)));
    m_movingBar = false;
}

// Cuts off only tops past the last one; the caller must pass a row that exists in its line.
void TextView::ScrollTo(Position top) {
    if (top.line > m_lastTop.line || (top.line == m_lastTop.line && top.row > m_lastTop.row)) {
        top = m_lastTop;
    }
    m_top = top;
    m_movingBar = true;
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(m_top.line, INT_MAX)));
    m_movingBar = false;
    viewport()->update();
}

// Walks row by row, laying out lines as it meets them. Down from the last row of a line goes to
// row 0 of the next; up from row 0 goes to the last row of the line before. Either walk stops
// early at its end of the range.
void TextView::ScrollRows(int rows) {
    Position top = m_top;
    for (; rows > 0; --rows) {
        if (top.line == m_lastTop.line && top.row >= m_lastTop.row) {
            break;
        }
        if (top.row + 1 < RowsOf(top.line)) {
            ++top.row;
        } else {
            top = {top.line + 1, 0};
        }
    }
    for (; rows < 0; ++rows) {
        if (top.row > 0) {
            --top.row;
        } else if (top.line > 0) {
            --top.line;
            top.row = RowsOf(top.line) - 1;
        } else {
            break;
        }
    }
    ScrollTo(top);
}

void TextView::DropFarLayouts() {
    const std::size_t first = m_top.line > kLayoutsAbove ? m_top.line - kLayoutsAbove : 0;
    const std::size_t last = m_top.line + kLayoutsBelow;
    const std::size_t lastScreen = m_lastTop.line;
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        // The last screen's layouts stay: the scrolling range is measured on them.
        if ((it->first < first || it->first > last) && it->first < lastScreen) {
            it = m_layouts.erase(it);
        } else {
            ++it;
        }
    }
}

void TextView::Relayout() {
    m_layouts.clear();
    UpdateRange();
    viewport()->update();
}

void TextView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const std::size_t selStart = SelectionStart();
    const std::size_t selEnd = SelectionEnd();
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));

    // The whole top line is drawn, starting above the box if need be, so that row m_top.row lands
    // on the margin: with 20-pixel rows and row 2, y is 4 - 40 = -36.
    qreal y = kMargin - LayoutOf(m_top.line).lineAt(m_top.row).y();
    const int bottom = viewport()->height();
    for (std::size_t line = m_top.line; line < m_lines.Count() && y < bottom; ++line) {
        QTextLayout& layout = LayoutOf(line);
        QList<QTextLayout::FormatRange> ranges;
        const std::size_t start = m_lines.Start(line);
        const std::size_t end = m_lines.End(line);
        // Formats count from the line's own start: for a line at 10 to 15 and a selection of 12 to
        // 30, from is 2 and the length 3.
        if (selStart < selEnd && selStart <= end && selEnd > start) {
            const std::size_t from = std::max(selStart, start) - start;
            const std::size_t to = std::min(selEnd, end) - start;
            ranges.append({static_cast<int>(from), static_cast<int>(to - from), selected});
        }
        layout.draw(&painter, QPointF(kMargin, y), ranges);
        y += HeightOf(layout);
    }
    DropFarLayouts();
}

// Steps down from the top row until a row's bottom passes the wanted height. With 20-pixel rows, y
// = 50 passes 24 and 44 and stops in the third row, which ends at 64. The last row of the text
// takes whatever lies below it.
std::size_t TextView::OffsetAt(QPoint point) {
    const qreal wanted = std::clamp(point.y(), 0, std::max(0, viewport()->height() - 1));
    qreal y = kMargin;
    std::size_t line = m_top.line;
    int row = m_top.row;
    while (true) {
        const QTextLayout& layout = LayoutOf(line);
        const QTextLine shown = layout.lineAt(row);
        const bool lastRow = row + 1 == layout.lineCount() && line + 1 == m_lines.Count();
        if (wanted < y + shown.height() || lastRow) {
            // xToCursor counts from the start of the line, not of the row, so adding the line's
            // start also suits a wrapped row.
            const int column = shown.xToCursor(point.x() - kMargin);
            return m_lines.Start(line) + static_cast<std::size_t>(std::max(column, 0));
        }
        y += shown.height();
        if (row + 1 < layout.lineCount()) {
            ++row;
        } else {
            ++line;
            row = 0;
        }
    }
}

void TextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void TextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        Relayout();
    }
}

void TextView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            ScrollRows(-1);
            return;
        case Qt::Key_Down:
            ScrollRows(1);
            return;
        case Qt::Key_PageUp:
            ScrollRows(-PageRows());
            return;
        case Qt::Key_PageDown:
            ScrollRows(PageRows());
            return;
        case Qt::Key_Home:
            ScrollTo({});
            return;
        case Qt::Key_End:
            ScrollTo(m_lastTop);
            return;
        default:
            // Enter, Escape and the rest belong to the dialog.
            event->ignore();
            return;
    }
}

void TextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const std::size_t offset = OffsetAt(event->position().toPoint());
    if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        m_cursor = offset;
    } else {
        m_anchor = offset;
        m_cursor = offset;
    }
    m_dragging = true;
    viewport()->update();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        return;
    }
    const QPoint point = event->position().toPoint();
    // Dragging past an edge scrolls the text under the pointer.
    if (point.y() < 0) {
        ScrollRows(-1);
    } else if (point.y() >= viewport()->height()) {
        ScrollRows(1);
    }
    // Read after the scroll, so the cursor can reach a row that has just come into view.
    m_cursor = OffsetAt(point);
    viewport()->update();
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        return;
    }
    m_dragging = false;
    // Where the platform has a separate mouse selection, as X11 does, a finished drag fills it;
    // the ordinary clipboard is left to Copy.
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection() && SelectionStart() != SelectionEnd()) {
        clipboard->setText(ToQString(SelectedText()), QClipboard::Selection);
    }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const std::size_t offset = OffsetAt(event->position().toPoint());
    const std::size_t line = m_lines.LineOf(offset);
    const std::size_t start = m_lines.Start(line);
    const QString text = RawString(m_lines.Text(line));
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(static_cast<qsizetype>(offset - start));
    qsizetype from = words.position();
    // In "foo bar", offset 5 steps back to 4 and the word ends at 7. Offset 4 starts a word and
    // stays; offset 3 only ends one, so it steps back to 0 and picks foo.
    if (!words.isAtBoundary() ||
        (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) == 0) {
        from = words.toPreviousBoundary();
    }
    if (from < 0) {
        return;
    }
    words.setPosition(from);
    const qsizetype to = words.toNextBoundary();
    if (to > from) {
        SetSelection(start + static_cast<std::size_t>(from), start + static_cast<std::size_t>(to));
    }
}

// Parts of a notch are carried over: three deltas of 50 make 150, one notch with 30 left. A turn
// away from the user is positive and scrolls up, hence the minus sign.
void TextView::wheelEvent(QWheelEvent* event) {
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0) {
        ScrollRows(-notches * QApplication::wheelScrollLines());
    }
    event->accept();
}

// A bar move by the user lands on the first row of the chosen line; moves made by this class are
// skipped, as m_top is already set.
void TextView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    if (m_movingBar) {
        return;
    }
    ScrollTo({static_cast<std::size_t>(verticalScrollBar()->value()), 0});
}

}  // namespace framework
