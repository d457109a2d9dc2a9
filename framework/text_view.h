#pragma once

// The read-only, multi-line text box of dialog templates. Its text is either a wide text that it
// shares with whoever gave it, or the bytes of a text source that it converts a line at a time
// as the lines come on screen (text_document.h), so a file of any size shows as fast as a short
// one. Lines wrap at the box's width, at a word boundary where there is one. Scrolling: the
// vertical bar (one step a line), the wheel, Up and Down, Page Up and Page Down, Ctrl+Home and
// Ctrl+End. Selecting: by mouse (drag, Shift with a click, a double click for a word) and
// Ctrl+A; Ctrl+C copies the selection as the box reports text (see text_lines.h), converting it
// then, with a progress window when that takes a while.
//
// Offsets are characters of the converted text (before the reported form's changes). The box
// answers for its lines, a range of characters and its selection without converting more than
// those need, as an accessibility interface asks.

#include <QAbstractScrollArea>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/shared_text.h"
#include "framework/text_document.h"
#include "framework/text_source.h"

class QTextLayout;

namespace framework {

class TextView final : public QAbstractScrollArea {
  public:
    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    // A text already converted, shared with the caller.
    void SetText(SharedText text);
    // A text converted from its bytes as it is shown.
    void SetSource(std::shared_ptr<const TextSource> source);
    // The text given to SetText; empty for a source.
    const SharedText& Text() const { return m_text; }
    // The whole text as the box reports it.
    std::u16string ReportedText() const;

    // Characters of the converted text, and its shown lines (pieces of long lines count one
    // each).
    std::size_t CharacterCount() const { return m_doc->CharacterCount(); }
    std::size_t LineCount() const { return m_doc->LineCount(); }
    // The shown line that holds `offset` (one on a line end belongs to its line).
    std::size_t LineOf(std::size_t offset) const;
    // Shown line `line` as the box reports it, without its line end.
    std::u16string LineText(std::size_t line) const;
    // The characters [from, to) as the box reports them.
    std::u16string TextRange(std::size_t from, std::size_t to) const;

    // The selection as offsets into the text, start <= end.
    std::size_t SelectionStart() const {
        return OffsetOf(Before(m_anchor, m_cursor) ? m_anchor : m_cursor);
    }
    std::size_t SelectionEnd() const {
        return OffsetOf(Before(m_anchor, m_cursor) ? m_cursor : m_anchor);
    }
    void SetSelection(std::size_t anchor, std::size_t cursor);
    void SelectAll();
    std::u16string SelectedText() const;
    // Puts the selected text on the clipboard; nothing when nothing is selected, or when the
    // copy is cancelled in its progress window.
    void Copy() const;
    // The progress window's title and its text for `done` of `total` bytes, in the language of
    // the program that shows the box; English figures until a program sets them.
    using ProgressText = std::function<std::u16string(std::uint64_t done, std::uint64_t total)>;
    void SetCopyProgress(std::u16string title, ProgressText text);
    // The clock a copy reads to know how long it has run (the steady clock unless set).
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // Runs `action` once, from the event loop, after the box has next painted its screen of text
    // (the first one, for a box not shown yet) and that screen has gone to the window system. A
    // box destroyed first drops it unrun, with whatever it holds.
    void AfterNextPaint(std::function<void()> action);

    // The shown line at the top of the box and how many of its wrapped rows are scrolled off.
    std::size_t TopLine() const { return m_doc->IndexOf(m_top.line); }
    int TopRow() const { return m_top.row; }
    // The offset into the text of the character boundary nearest to `point` (viewport
    // coordinates); a point above or below the lines shown gives the first or last of them.
    std::size_t OffsetAt(QPoint point);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    using LineRef = TextDocument::LineRef;

    // A position in the wrapped text: a shown line and one of its rows.
    struct Position {
        LineRef line;
        int row = 0;
    };
    // A character boundary: a shown line and a character of it.
    struct Spot {
        LineRef line;
        std::size_t unit = 0;
    };
    struct LaidOut {
        LineRef line;
        std::shared_ptr<const TextDocument::Line> text;
        std::unique_ptr<QTextLayout> layout;
    };

    static bool Before(const Spot& a, const Spot& b);
    static bool Before(const Position& a, const Position& b);
    std::size_t OffsetOf(const Spot& spot) const;
    Spot SpotOf(std::size_t offset) const;
    Spot EndSpot() const;
    // The characters between two spots as the box reports them, written into `out` (a
    // std::u16string or a QString); false when the progress window's Cancel stopped it.
    template <typename String>
    bool Report(const Spot& from, const Spot& to, String& out,
                const TextDocument::Progress& progress) const;
    Spot SpotAt(QPoint point);

    QTextLayout& LayoutOf(const LineRef& line);
    int RowsOf(const LineRef& line) { return std::max(1, LayoutRowCount(line)); }
    int LayoutRowCount(const LineRef& line);
    qreal TextWidth() const;
    // Moves the top by `rows` wrapped rows (negative: up), within the scrolling range.
    void ScrollRows(int rows);
    void ScrollTo(Position top);
    // The last top that still fills the box, found from the end of the text.
    Position LastTop();
    void UpdateRange();
    // Puts the bar where the top is, after line numbers may have changed.
    void SyncBar();
    void Relayout();
    void DropFarLayouts();
    int PageRows() const;

    SharedText m_text;
    std::unique_ptr<TextDocument> m_doc;
    Position m_top;
    Position m_lastTop;
    Spot m_anchor;
    Spot m_cursor;
    bool m_dragging = false;
    bool m_movingBar = false;
    int m_wheelRemainder = 0;
    std::uint64_t m_barRevision = 0;
    std::u16string m_copyTitle = u"Copy";
    ProgressText m_copyText;
    Clock m_clock;
    // Layouts of the lines laid out so far, by first byte; only lines near the screen are kept.
    std::map<std::size_t, LaidOut> m_layouts;
    std::function<void()> m_whenPainted;
};

}  // namespace framework
