/*
 * Adapts the read-only text box to Qt's accessibility interfaces, turning a screen reader's
 * questions into calls on the box. Nothing is cached here: each answer is worked out from the
 * box's current text and selection, so there is no copy to keep in step. Offsets arrive as int and
 * pass through Offset on the way in and Clamp on the way out, since the box counts in size_t. Line
 * questions find a line number with LineOf, its first offset with LineStart, and the text with
 * Piece. Smaller pieces are cut from that one line by Qt's default text search.
 */
#include "framework/text_view_accessible.h"

#include <QAccessibleWidget>

#include <algorithm>

#include "framework/text_view.h"

namespace framework {
namespace {

class TextViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    // The role names a text control; state() then marks it read-only, so the two have to be read
    // together.
    explicit TextViewAccessible(TextView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    // With two base classes, the text interface part lies at its own address inside the object.
    // The cast to that base must come before the conversion to void*, or the caller would use the
    // wrong part.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        s.editable = false;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        // The name is the dialog's (a reader says "View" and then reads the text); the text
        // itself comes through the text interface, a line or a range at a time.
        if (t == QAccessible::Name && View()->accessibleName().isEmpty()) {
            if (const QWidget* window = View()->window()) {
                return window->windowTitle();
            }
        }
        return QAccessibleWidget::text(t);
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
        // The outputs are zeroed first, so an unknown index or an empty selection yields 0, 0.
        if (selectionIndex == 0 && selectionCount() == 1) {
            *startOffset = Clamp(View()->SelectionStart());
            *endOffset = Clamp(View()->SelectionEnd());
        }
    }
    int selectionCount() const override {
        return View()->SelectionStart() != View()->SelectionEnd() ? 1 : 0;
    }
    // The box holds a single selection, so adding one replaces whatever was selected.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            // Collapsing to the end leaves cursorPosition() unchanged, because that also reports
            // the selection's end.
            const std::size_t at = View()->SelectionEnd();
            View()->SetSelection(at, at);
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            // The start becomes the anchor and the end the cursor, in the order given. A backward
            // pair such as 5, 2 is accepted, and the box then reports it as 2 to 5.
            View()->SetSelection(Offset(startOffset), Offset(endOffset));
        }
    }
    int cursorPosition() const override { return Clamp(View()->SelectionEnd()); }
    void setCursorPosition(int position) override {
        View()->SetSelection(Offset(position), Offset(position));
    }
    QString text(int startOffset, int endOffset) const override {
        const std::size_t from = Offset(startOffset);
        // A reversed range becomes empty: 9, 4 turns into 9, 9, so TextRange never receives an end
        // before its start.
        const std::size_t to = std::max(from, Offset(endOffset));
        return QString::fromStdU16String(View()->TextRange(from, to));
    }
    int characterCount() const override { return Clamp(View()->CharacterCount()); }
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& point) const override {
        // Qt gives accessibility points in screen coordinates, while OffsetAt expects them
        // relative to the viewport.
        const QPoint inViewport = View()->viewport()->mapFromGlobal(point);
        return Clamp(View()->OffsetAt(inViewport));
    }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

    // Lines are answered from the box's own lines; the other kinds of piece from the line
    // around the offset, so that nothing beyond it is converted.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Piece(offset, boundary, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (boundary == QAccessible::LineBoundary) {
            const std::size_t line = View()->LineOf(Offset(offset));
            if (line == 0 || LineStart(line) > Offset(offset)) {
                *startOffset = *endOffset = -1;
                return {};
            }
            // Piece takes an offset, not a line number, so the previous line is named by its first
            // offset, which LineOf maps back to that line.
            return Piece(Clamp(LineStart(line - 1)), boundary, startOffset, endOffset);
        }
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (boundary == QAccessible::LineBoundary) {
            const std::size_t line = View()->LineOf(Offset(offset));
            // Adding to the line instead of subtracting from the count avoids unsigned wraparound
            // if the count is zero.
            if (line + 1 >= View()->LineCount()) {
                *startOffset = *endOffset = -1;
                return {};
            }
            return Piece(Clamp(LineStart(line + 1)), boundary, startOffset, endOffset);
        }
        return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    }

  private:
    // The unchecked cast holds because the constructor accepts only a TextView.
    TextView* View() const { return static_cast<TextView*>(widget()); }

    std::size_t Offset(int offset) const {
        // Negatives are raised to 0 before the cast; otherwise -1 would become a huge value and
        // land at the end. With 50 characters, -1 gives 0 and 80 gives 50.
        return std::min<std::size_t>(static_cast<std::size_t>(std::max(offset, 0)),
                                     View()->CharacterCount());
    }
    static int Clamp(std::size_t offset) {
        // Larger offsets stick at the greatest int instead of turning negative: 3000000000 becomes
        // 2147483647.
        return static_cast<int>(std::min<std::size_t>(offset, 0x7FFFFFFF));
    }

    // The first offset of shown line `line`: the least offset LineOf puts on it.
    std::size_t LineStart(std::size_t line) const {
        std::size_t low = 0;
        std::size_t high = View()->CharacterCount();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (View()->LineOf(middle) < line) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    QString Piece(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                  int* endOffset) const {
        const std::size_t at = Offset(offset);
        const std::size_t line = View()->LineOf(at);
        const std::size_t start = LineStart(line);
        // The range runs to the next line's start, so it takes in any line end between them; the
        // last line stops at the end of the text.
        const std::size_t end =
            line + 1 < View()->LineCount() ? LineStart(line + 1) : View()->CharacterCount();
        if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) {
            *startOffset = Clamp(start);
            *endOffset = Clamp(end);
            return QString::fromStdU16String(View()->TextRange(start, end));
        }
        if (boundary == QAccessible::NoBoundary) {
            *startOffset = 0;
            *endOffset = characterCount();
            return text(0, characterCount());
        }
        // Characters, words and sentences within the line, as Qt's own text controls find them.
        const QString lineText = QString::fromStdU16String(View()->TextRange(start, end));
        // LinePiece counts from the start of the line, so the offset is shifted down before the
        // call and the results back up. For a line starting at 100, offset 107 is asked as 7, and
        // a word found at 6 to 11 is reported as 106 to 111.
        int pieceStart = 0;
        int pieceEnd = 0;
        const QString piece =
            LinePiece(lineText, Clamp(at - start), boundary, &pieceStart, &pieceEnd);
        *startOffset = Clamp(start) + pieceStart;
        *endOffset = Clamp(start) + pieceEnd;
        return piece;
    }

    // A piece of `lineText` through Qt's default answers over that text alone.
    static QString LinePiece(const QString& lineText, int offset,
                             QAccessible::TextBoundaryType boundary, int* start, int* end) {
        // Qt's default textAtOffset reads its text through the virtual text() and
        // characterCount(), so presenting one line as a whole text confines the search to it. The
        // other overrides exist because the interface declares them pure virtual.
        class LineOnly final : public QAccessibleTextInterface {
          public:
            explicit LineOnly(const QString& text) : m_text(text) {}
            void selection(int, int* s, int* e) const override { *s = *e = 0; }
            int selectionCount() const override { return 0; }
            void addSelection(int, int) override {}
            void removeSelection(int) override {}
            void setSelection(int, int, int) override {}
            int cursorPosition() const override { return 0; }
            void setCursorPosition(int) override {}
            // mid takes a length, not an end: text(6, 11) becomes mid(6, 5).
            QString text(int s, int e) const override { return m_text.mid(s, e - s); }
            int characterCount() const override { return static_cast<int>(m_text.size()); }
            QRect characterRect(int) const override { return {}; }
            int offsetAtPoint(const QPoint&) const override { return -1; }
            void scrollToSubstring(int, int) override {}
            QString attributes(int o, int* s, int* e) const override {
                *s = *e = o;
                return {};
            }

          private:
            QString m_text;
        } only(lineText);
        return only.textAtOffset(offset, boundary, start, end);
    }
};

}  // namespace

// Each call allocates a new object, which passes to the caller.
QAccessibleInterface* NewTextViewAccessible(TextView* view) {
    return new TextViewAccessible(view);
}

}  // namespace framework
