/*
 * Draws a long text in a scroll area, laying out lines as painting, scrolling or hit testing
 * reaches them. Places are kept as a document line plus a wrapped row (the top of the box) or a
 * character (the selection), so they do not depend on line numbers that may still change. The
 * scroll bar holds shown line numbers: user moves of it arrive in scrollContentsBy, and other
 * scrolling goes through ScrollTo, which sets the bar again. A change of size or font drops the
 * layouts and measures the last screen anew. Selected text is built by one routine for reading,
 * copying and the mouse selection.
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
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

#include "framework/modal_host.h"
#include "framework/progress_window.h"
#include "framework/text_lines.h"
#include "framework/text_qt.h"

namespace framework {
namespace {

// The space between the frame and the text, as the edit box it replaces leaves.
constexpr int kMargin = 4;
// Lines kept laid out around the top of the box; a jump further drops the rest.
constexpr std::size_t kLayoutsAbove = 32;
constexpr std::size_t kLayoutsBelow = 160;
// A copy that takes longer than this shows its progress, and how often the window is updated.
constexpr std::chrono::milliseconds kShowProgressAfter(500);
constexpr std::chrono::milliseconds kProgressEvery(100);

// Makes no copy: the characters at `text` must outlive the string and what is laid out from it.
QString RawString(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                static_cast<qsizetype>(text.size()));
}

// Needs a finished layout with at least one row; an empty line has one too.
qreal HeightOf(const QTextLayout& layout) {
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

int ClampToInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

// Builds the number from its last digit, with a comma before each fourth one: for 1234 it inserts
// 4, 3 and 2, then the comma, then 1. The loop runs once for 0, which gives "0".
std::u16string Digits(std::size_t value) {
    std::u16string digits;
    int group = 0;
    do {
        if (group++ == 3) {
            digits.insert(digits.begin(), u',');
            group = 1;
        }
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

char16_t* Units(std::u16string& text) {
    return text.data();
}

char16_t* Units(QString& text) {
    return reinterpret_cast<char16_t*>(text.data());
}

// Asks the modal host for a progress window once a copy has run for a while, and reports to
// it; Cancel stops the copy.
class CopyProgress {
  public:
    // Now() reads m_clock, so m_clock must stay declared before m_started: members are set in the
    // order of their declaration.
    CopyProgress(std::u16string title, TextView::ProgressText text, TextView::Clock clock)
        : m_title(std::move(title)),
          m_text(std::move(text)),
          m_clock(std::move(clock)),
          m_started(Now()) {}

    // Called as the copy advances; false stops it. Until a window is shown the copy cannot be
    // cancelled.
    bool operator()(std::size_t done, std::size_t total) {
        const auto now = Now();
        if (!m_window) {
            if (now - m_started < kShowProgressAfter) {
                return true;
            }
            m_window = CurrentModalHost().ShowProgressWindow(m_title);
            // Without a window the copy goes on, and the next call asks for one again.
            if (!m_window) {
                return true;
            }
            // Set back by one interval so that the new window gets its first text in this same
            // call.
            m_updated = now - kProgressEvery;
        }
        if (now - m_updated >= kProgressEvery) {
            m_updated = now;
            m_window->Update(
                u"Copying the selection\n" + Digits(done) + u" of " + Digits(total) + u" bytes",
                done, total);
        }
        return !m_window->CancelRequested();
    }

  private:
    std::chrono::steady_clock::time_point Now() const {
        return m_clock ? m_clock() : std::chrono::steady_clock::now();
    }

    std::u16string m_title;
    TextView::ProgressText m_text;
    TextView::Clock m_clock;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_updated;
    std::shared_ptr<ProgressWindow> m_window;
};

}  // namespace

// Starts with an empty document, because UpdateRange lays out the last line and needs one to ask.
TextView::TextView(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_doc(std::make_unique<TextDocument>(std::make_shared<Utf16TextSource>(SharedText()))) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    UpdateRange();
}

TextView::~TextView() = default;

void TextView::SetText(SharedText text) {
    // SetSource clears m_text, so the text is stored after it, not before.
    SetSource(std::make_shared<Utf16TextSource>(text));
    m_text = std::move(text);
}

// The layouts are keyed by byte positions in the old document, and the top and selection are lines
// of it, so all are reset before the new one is measured.
void TextView::SetSource(std::shared_ptr<const TextSource> source) {
    m_layouts.clear();
    m_text = SharedText();
    m_doc = std::make_unique<TextDocument>(std::move(source));
    m_top = {};
    m_anchor = {};
    m_cursor = {};
    m_dragging = false;
    UpdateRange();
    viewport()->update();
}

// First bytes grow in text order, so they compare lines without asking for their numbers, which
// may be estimates.
bool TextView::Before(const Spot& a, const Spot& b) {
    return a.line.byte < b.line.byte || (a.line.byte == b.line.byte && a.unit < b.unit);
}

bool TextView::Before(const Position& a, const Position& b) {
    return a.line.byte < b.line.byte || (a.line.byte == b.line.byte && a.row < b.row);
}

std::size_t TextView::OffsetOf(const Spot& spot) const {
    return m_doc->OffsetOf(spot.line) + spot.unit;
}

TextView::Spot TextView::SpotOf(std::size_t offset) const {
    Spot spot;
    // The document writes the offset within the line into spot.unit.
    spot.line = m_doc->LineAtOffset(offset, spot.unit);
    return spot;
}

TextView::Spot TextView::EndSpot() const {
    // The last line has no line end, so the size of its text is the end of the whole text.
    const LineRef last = m_doc->Last();
    return {last, m_doc->LineAt(last)->text.size()};
}

std::size_t TextView::LineOf(std::size_t offset) const {
    // Finding the line by its offset has made the counts of the blocks before it exact, so the
    // number is exact too.
    return m_doc->IndexOf(SpotOf(offset).line);
}

std::u16string TextView::LineText(std::size_t line) const {
    const std::shared_ptr<const TextDocument::Line> shown = m_doc->LineAt(m_doc->AtIndex(line));
    return BoxText(std::u16string_view(shown->text).substr(0, shown->shown));
}

std::u16string TextView::TextRange(std::size_t from, std::size_t to) const {
    std::u16string text;
    if (from < to) {
        Report(SpotOf(from), SpotOf(to), text, {});
    }
    return text;
}

std::u16string TextView::ReportedText() const {
    std::u16string text;
    Report(Spot{}, EndSpot(), text, {});
    return text;
}

// Writes the reported form of the text between two spots, which must be in text order, into `out`.
// False means that `progress` stopped the copy, and `out` is then empty. Spots past the end of a
// line's characters are taken as its end.
template <typename String>
bool TextView::Report(const Spot& from, const Spot& to, String& out,
                      const TextDocument::Progress& progress) const {
    // `firstText` and the views cut from it read the characters of this line, so the pointer must
    // be held until they are copied.
    const std::shared_ptr<const TextDocument::Line> first = m_doc->LineAt(from.line);
    const std::u16string_view firstText(first->text);
    if (from.line.byte == to.line.byte) {
        const std::size_t start = std::min(from.unit, firstText.size());
        const std::size_t end = std::clamp(to.unit, start, firstText.size());
        const std::u16string shown = BoxText(firstText.substr(start, end - start));
        out.resize(static_cast<qsizetype>(shown.size()));
        std::copy(shown.begin(), shown.end(), Units(out));
        return true;
    }
    // The rest of the first line, the whole lines between, and the start of the last line. The
    // lines between are converted straight into the result, which the reported form then only
    // shortens.
    const std::u16string_view head = firstText.substr(std::min(from.unit, firstText.size()));
    // Held for `tail` in the same way.
    const std::shared_ptr<const TextDocument::Line> last = m_doc->LineAt(to.line);
    const std::u16string_view tail =
        std::u16string_view(last->text).substr(0, std::min(to.unit, last->text.size()));
    // The head includes its own line end, so the middle starts at the next line. For two
    // neighbouring lines both positions are equal and the middle is empty.
    const std::size_t middleFrom = first->next;
    const std::size_t middleTo = to.line.byte;
    // Room is for the most that the middle may give, so `units` stays valid while the three parts
    // are written. With a head of 3, at most 10 between and a tail of 2, it is 15; if the middle
    // gives 8, 13 are written and the rest is cut off below.
    const std::size_t room = head.size() + m_doc->MaxCharacters(middleFrom, middleTo) + tail.size();
    out.resize(static_cast<qsizetype>(room));
    char16_t* units = Units(out);
    std::copy(head.begin(), head.end(), units);
    const std::optional<std::size_t> middle =
        m_doc->ConvertLines(middleFrom, middleTo, units + head.size(), progress);
    if (!middle) {
        out = String();
        return false;
    }
    std::copy(tail.begin(), tail.end(), units + head.size() + *middle);
    const std::size_t written = head.size() + *middle + tail.size();
    // The reported form is made over the joined parts, in place, and the final size is what it
    // keeps.
    out.resize(static_cast<qsizetype>(BoxTextInPlace(units, written)));
    return true;
}

// The anchor may lie after the cursor; users of the selection put the two in order.
void TextView::SetSelection(std::size_t anchor, std::size_t cursor) {
    m_anchor = SpotOf(anchor);
    m_cursor = SpotOf(cursor);
    viewport()->update();
}

void TextView::SelectAll() {
    m_anchor = {};
    m_cursor = EndSpot();
    viewport()->update();
}

std::u16string TextView::SelectedText() const {
    std::u16string text;
    // For an empty selection both spots are the same, so either order gives an empty text.
    const bool forward = Before(m_anchor, m_cursor);
    Report(forward ? m_anchor : m_cursor, forward ? m_cursor : m_anchor, text, {});
    return text;
}

void TextView::Copy() const {
    const bool forward = Before(m_anchor, m_cursor);
    // Neither spot is before the other: nothing is selected, and the clipboard keeps what it has.
    // It also does when the copy is stopped.
    if (!forward && !Before(m_cursor, m_anchor)) {
        return;
    }
    // Straight into the string that the clipboard keeps: a long selection is held once.
    QString text;
    if (Report(forward ? m_anchor : m_cursor, forward ? m_cursor : m_anchor, text,
               CopyProgress(m_copyTitle, m_copyText, m_clock))) {
        QApplication::clipboard()->setText(text);
    }
}

void TextView::SetCopyProgress(std::u16string title, ProgressText text) {
    m_copyTitle = std::move(title);
    m_copyText = std::move(text);
}

qreal TextView::TextWidth() const {
    // At least 1, so that a box narrower than its margins still gives rows a width.
    return std::max(1, viewport()->width() - 2 * kMargin);
}

// Lays a line out on first use and returns the kept layout afterwards. Width and font are fixed at
// that moment, so a change of either must go through Relayout. The reference lasts until the slot
// is dropped.
QTextLayout& TextView::LayoutOf(const LineRef& line) {
    LaidOut& slot = m_layouts[line.byte];
    if (!slot.layout) {
        slot.line = line;
        slot.text = m_doc->LineAt(line);
        // The layout reads the line's characters in place; the slot keeps them.
        const std::u16string_view shown =
            std::u16string_view(slot.text->text).substr(0, slot.text->shown);
        slot.layout = std::make_unique<QTextLayout>(RawString(shown), font(), viewport());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        slot.layout->setTextOption(option);
        slot.layout->setCacheEnabled(true);
        const qreal width = TextWidth();
        qreal y = 0;
        slot.layout->beginLayout();
        for (QTextLine row = slot.layout->createLine(); row.isValid();
             row = slot.layout->createLine()) {
            row.setLeadingIncluded(true);
            row.setLineWidth(width);
            // Rows are placed from the top of their own line; painting adds where the line lies in
            // the box.
            row.setPosition(QPointF(0, y));
            y += row.height();
        }
        slot.layout->endLayout();
    }
    return *slot.layout;
}

int TextView::LayoutRowCount(const LineRef& line) {
    return LayoutOf(line).lineCount();
}

int TextView::PageRows() const {
    // One row less than fits, so that a page step keeps a row in sight. At a height of 404 and a
    // spacing of 20 this is 400 / 20 - 1 = 19.
    return std::max(1, (viewport()->height() - kMargin) / fontMetrics().lineSpacing() - 1);
}

// The furthest that the box may scroll: the top at which the last row is the lowest one that fits.
// Adds up row heights from the end of the text upwards. With room for 100 and rows of 20, the
// sixth row makes 120 and the fifth from the end is the top.
TextView::Position TextView::LastTop() {
    const qreal room = viewport()->height() - kMargin;
    LineRef line = m_doc->Last();
    // Starts on the last row, so a box too low for even one row still gets a valid top.
    Position top{line, RowsOf(line) - 1};
    qreal used = 0;
    while (true) {
        const QTextLayout& layout = LayoutOf(line);
        for (int row = layout.lineCount(); row-- > 0;) {
            used += layout.lineAt(row).height();
            if (used > room) {
                return top;
            }
            top = {line, row};
        }
        // Only the last screen is needed; the lines above it stay unlaid.
        if (!m_doc->Prev(line)) {
            // The whole text fits, so the top is its first row and nothing scrolls.
            return top;
        }
    }
}

// Must run after anything that changes rows or the box's height. The last top is found first,
// because the current top is then held to it.
void TextView::UpdateRange() {
    m_lastTop = LastTop();
    if (Before(m_lastTop, m_top)) {
        m_top = m_lastTop;
    }
    // A wider box may wrap the top line into fewer rows than before.
    m_top.row = std::min(m_top.row, RowsOf(m_top.line) - 1);
    verticalScrollBar()->setPageStep(PageRows());
    // Any value other than the current revision makes SyncBar set the range as well as the value.
    m_barRevision = m_doc->Revision() - 1;
    SyncBar();
}

// Sets the bar from m_top. The bar counts shown lines, so moving between the rows of one wrapped
// line leaves it where it is.
void TextView::SyncBar() {
    // Moving the bar here must not move the top again.
    const bool moving = m_movingBar;
    m_movingBar = true;
    QScrollBar* bar = verticalScrollBar();
    // No count has changed since the range was set, so the value is enough.
    if (m_barRevision == m_doc->Revision()) {
        bar->setValue(ClampToInt(m_doc->IndexOf(m_top.line)));
        m_movingBar = moving;
        return;
    }
    // Numbering a line may walk a block and change the numbers again.
    std::size_t last = 0;
    std::size_t top = 0;
    do {
        m_barRevision = m_doc->Revision();
        last = m_doc->IndexOf(m_lastTop.line);
        top = m_doc->IndexOf(m_top.line);
    } while (m_barRevision != m_doc->Revision());
    // The range goes first, since the bar holds a value to the range it has.
    bar->setRange(0, ClampToInt(last));
    bar->setValue(ClampToInt(top));
    m_movingBar = moving;
}

void TextView::ScrollTo(Position top) {
    if (Before(m_lastTop, top)) {
        top = m_lastTop;
    }
    m_top = top;
    SyncBar();
    viewport()->update();
}

// Moves the top by wrapped rows, down for a positive count and up for a negative one. From the
// last row of a line, one row down is row 0 of the next line; from row 0, one up is the last row
// of the line before. Stops early at the last top or at the start of the text.
void TextView::ScrollRows(int rows) {
    Position top = m_top;
    for (; rows > 0; --rows) {
        if (top.line.byte == m_lastTop.line.byte && top.row >= m_lastTop.row) {
            break;
        }
        if (top.row + 1 < RowsOf(top.line)) {
            ++top.row;
        } else if (m_doc->Next(top.line)) {
            top.row = 0;
        } else {
            break;
        }
    }
    for (; rows < 0; ++rows) {
        if (top.row > 0) {
            --top.row;
        } else if (m_doc->Prev(top.line)) {
            top.row = RowsOf(top.line) - 1;
        } else {
            break;
        }
    }
    ScrollTo(top);
}

void TextView::DropFarLayouts() {
    const std::size_t topIndex = m_doc->IndexOf(m_top.line);
    const std::size_t first = topIndex > kLayoutsAbove ? topIndex - kLayoutsAbove : 0;
    const std::size_t last = topIndex + kLayoutsBelow;
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        const std::size_t index = m_doc->IndexOf(it->second.line);
        // The last screen's layouts stay: the scrolling range is measured on them.
        if ((index < first || index > last) && it->first < m_lastTop.line.byte) {
            it = m_layouts.erase(it);
        } else {
            ++it;
        }
    }
}

// The top line stays the same, so the text at the top of the box does not jump; its row is held to
// the new row count.
void TextView::Relayout() {
    m_layouts.clear();
    UpdateRange();
    viewport()->update();
}

void TextView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const bool forward = Before(m_anchor, m_cursor);
    // Put in order here, since dragging upwards leaves the cursor before the anchor.
    const Spot& selStart = forward ? m_anchor : m_cursor;
    const Spot& selEnd = forward ? m_cursor : m_anchor;
    const bool selected = Before(selStart, selEnd);
    QTextCharFormat format;
    format.setBackground(palette().brush(QPalette::Highlight));
    format.setForeground(palette().brush(QPalette::HighlightedText));

    // Moves the first line up by the rows above the top one. If that row lies at 40 in its layout,
    // y starts at 4 - 40 = -36 and the row is drawn at 4.
    qreal y = kMargin - LayoutOf(m_top.line).lineAt(m_top.row).y();
    const int bottom = viewport()->height();
    LineRef line = m_top.line;
    while (y < bottom) {
        QTextLayout& layout = LayoutOf(line);
        QList<QTextLayout::FormatRange> ranges;
        // LayoutOf has just filled this slot, so its text is there.
        const std::size_t shown = m_layouts[line.byte].text->shown;
        // The first and last selected lines are cut at their spots; lines between are marked in
        // full, without their line ends.
        if (selected && selStart.line.byte <= line.byte && line.byte <= selEnd.line.byte) {
            const std::size_t from =
                selStart.line.byte == line.byte ? std::min(selStart.unit, shown) : 0;
            const std::size_t to =
                selEnd.line.byte == line.byte ? std::min(selEnd.unit, shown) : shown;
            if (from < to) {
                ranges.append({static_cast<int>(from), static_cast<int>(to - from), format});
            }
        }
        layout.draw(&painter, QPointF(kMargin, y), ranges);
        y += HeightOf(layout);
        if (!m_doc->Next(line)) {
            break;
        }
    }
    DropFarLayouts();
    // Stepping through lines may have replaced estimated counts, so the bar's range may have to
    // follow.
    SyncBar();
    if (m_whenPainted) {
        // Queued: the screen just painted reaches the window system when this event ends.
        QTimer::singleShot(0, this, std::exchange(m_whenPainted, {}));
    }
}

// Holds one action: a later call replaces one that has not been queued yet. It does not ask for a
// repaint itself. The action is cleared as it is queued, so it runs once, and not at all if the
// view is destroyed first.
void TextView::AfterNextPaint(std::function<void()> action) {
    m_whenPainted = std::move(action);
}

// Finds the character nearest to a point by walking rows down from the top one. A point above or
// below the box counts as on its edge, and one below the text as on the last row.
TextView::Spot TextView::SpotAt(QPoint point) {
    const qreal wanted = std::clamp(point.y(), 0, std::max(0, viewport()->height() - 1));
    qreal y = kMargin;
    LineRef line = m_top.line;
    int row = m_top.row;
    while (true) {
        const QTextLayout& layout = LayoutOf(line);
        const QTextLine shown = layout.lineAt(row);
        LineRef next = line;
        // Next is asked only on a line's last row, and has then moved `next` to the line that the
        // walk goes on with.
        const bool lastRow = row + 1 == layout.lineCount() && !m_doc->Next(next);
        if (wanted < y + shown.height() || lastRow) {
            // The position counts from the start of the line, not of the row, so it serves as the
            // spot's unit without adding the row's start.
            const int column = shown.xToCursor(point.x() - kMargin);
            return {line, static_cast<std::size_t>(std::max(column, 0))};
        }
        y += shown.height();
        if (row + 1 < layout.lineCount()) {
            ++row;
        } else {
            line = next;
            row = 0;
        }
    }
}

std::size_t TextView::OffsetAt(QPoint point) {
    return OffsetOf(SpotAt(point));
}

void TextView::resizeEvent(QResizeEvent* event) {
    // A new height alone also needs this, as it moves the last top.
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
    const Spot spot = SpotAt(event->position().toPoint());
    // Shift keeps the anchor, so the selection grows or shrinks to the point.
    if ((event->modifiers() & Qt::ShiftModifier) != 0) {
        m_cursor = spot;
    } else {
        m_anchor = spot;
        m_cursor = spot;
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
    // Taken after scrolling, so the selection reaches the row that has just come into view.
    m_cursor = SpotAt(point);
    viewport()->update();
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        return;
    }
    m_dragging = false;
    QClipboard* clipboard = QApplication::clipboard();
    // The separate mouse selection exists on some platforms, such as X11. An empty selection does
    // not replace what it holds.
    if (clipboard->supportsSelection() &&
        (Before(m_anchor, m_cursor) || Before(m_cursor, m_anchor))) {
        clipboard->setText(ToQString(SelectedText()), QClipboard::Selection);
    }
}

// Selects the word at the point, within one shown line. In "one two" a click at 5 is inside a
// word, so `from` goes back to 4 and `to` on to 7. Dragging is not started, so moving the mouse
// leaves the word selected.
void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const Spot spot = SpotAt(event->position().toPoint());
    const std::shared_ptr<const TextDocument::Line> line = m_doc->LineAt(spot.line);
    // `text` reads the characters that `line` holds, so `line` must outlive it and `words`.
    const QString text = RawString(std::u16string_view(line->text).substr(0, line->shown));
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(static_cast<qsizetype>(spot.unit));
    qsizetype from = words.position();
    if (!words.isAtBoundary() ||
        (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem) == 0) {
        from = words.toPreviousBoundary();
    }
    // There is no boundary before the point, so the selection stays as it was.
    if (from < 0) {
        return;
    }
    words.setPosition(from);
    const qsizetype to = words.toNextBoundary();
    if (to > from) {
        m_anchor = {spot.line, static_cast<std::size_t>(from)};
        m_cursor = {spot.line, static_cast<std::size_t>(to)};
        viewport()->update();
    }
}

void TextView::wheelEvent(QWheelEvent* event) {
    // Fine wheels and touchpads send parts of a notch, which is 120, so the rest is kept. Three
    // steps of 50 make 150: one notch, with 30 left over. Division rounds towards zero, so this
    // works the same in both directions.
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0) {
        // A positive turn is away from the user and must scroll up, hence the sign.
        ScrollRows(-notches * QApplication::wheelScrollLines());
    }
    event->accept();
}

// Reads the bar's value rather than the distances, because it is a line number. The box then
// starts at the first row of that line.
void TextView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    if (m_movingBar) {
        return;
    }
    const LineRef line = m_doc->AtIndex(static_cast<std::size_t>(verticalScrollBar()->value()));
    ScrollTo({line, 0});
}

}  // namespace framework
