#pragma once

// The read-only, multi-line text box of dialog templates. It holds its text once (shared with
// whoever gave it), indexes where the lines start and lays out only the lines on screen, so a
// text of millions of lines shows as fast as a short one. Lines wrap at the box's width, at a
// word boundary where there is one. Scrolling: the vertical bar (one step a line), the wheel,
// Up and Down, Page Up and Page Down, Ctrl+Home and Ctrl+End. Selecting: by mouse (drag, Shift
// with a click, a double click for a word) and Ctrl+A; Ctrl+C copies the selection as the box
// reports text (see text_lines.h).

#include <QAbstractScrollArea>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "framework/shared_text.h"
#include "framework/text_lines.h"

class QTextLayout;

namespace framework {

class TextView final : public QAbstractScrollArea {
  public:
    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    void SetText(SharedText text);
    const SharedText& Text() const { return m_text; }
    // The whole text as the box reports it.
    std::u16string ReportedText() const { return BoxText(m_text.View()); }

    // The selection as offsets into the text, start <= end.
    std::size_t SelectionStart() const { return std::min(m_anchor, m_cursor); }
    std::size_t SelectionEnd() const { return std::max(m_anchor, m_cursor); }
    void SetSelection(std::size_t anchor, std::size_t cursor);
    void SelectAll();
    std::u16string SelectedText() const;
    // Puts the selected text on the clipboard; nothing when nothing is selected.
    void Copy() const;

    // The shown line at the top of the box and how many of its wrapped rows are scrolled off.
    std::size_t TopLine() const { return m_top.line; }
    int TopRow() const { return m_top.row; }
    const TextLines& Lines() const { return m_lines; }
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
    // A position in the wrapped text: a shown line and one of its rows.
    struct Position {
        std::size_t line = 0;
        int row = 0;
    };

    QTextLayout& LayoutOf(std::size_t line);
    int RowsOf(std::size_t line) { return std::max(1, LayoutRowCount(line)); }
    int LayoutRowCount(std::size_t line);
    qreal TextWidth() const;
    // Moves the top by `rows` wrapped rows (negative: up), within the scrolling range.
    void ScrollRows(int rows);
    void ScrollTo(Position top);
    // The last top that still fills the box, found from the end of the text.
    Position LastTop();
    void UpdateRange();
    void Relayout();
    void DropFarLayouts();
    int PageRows() const;

    SharedText m_text;
    TextLines m_lines;
    Position m_top;
    Position m_lastTop;
    std::size_t m_anchor = 0;
    std::size_t m_cursor = 0;
    bool m_dragging = false;
    bool m_movingBar = false;
    int m_wheelRemainder = 0;
    // Layouts of the lines laid out so far, by shown line; only lines near the screen are kept.
    std::map<std::size_t, std::unique_ptr<QTextLayout>> m_layouts;
};

}  // namespace framework
