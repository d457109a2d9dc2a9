// The read-only text box of dialog templates: scrolling by keyboard, wheel and bar over a text
// of many lines and over one wrapped line, selecting by mouse and Ctrl+A, copying with Ctrl+C,
// and the text it shares with a dialog's member instead of copying it.

#include "framework/text_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "framework/text_lines.h"
#include "framework/text_source.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"

namespace {

using framework::SharedText;
using framework::TextView;
using framework_test::Utf8;

std::u16string NumberedLines(int count, const char16_t* end = u"\r\n") {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        const std::string line = "line " + std::to_string(i);
        text += std::u16string(line.begin(), line.end());
        if (i + 1 < count) {
            text += end;
        }
    }
    return text;
}

class TextViewTest : public framework_test::FrameworkTest {
  protected:
    TextViewTest() {
        m_view.resize(220, 160);
        m_view.show();
        QApplication::processEvents();
    }

    void Show(std::u16string text) {
        m_view.SetText(SharedText(std::move(text)));
        QApplication::processEvents();
    }

    // Rows of the box's font: enough below the top margin to land inside row `row`.
    int RowY(int row) const {
        const int spacing = m_view.fontMetrics().lineSpacing();
        return 4 + row * spacing + spacing / 2;
    }

    TextView m_view;
};

struct KeysCase {
    const char* name;
    std::vector<Qt::Key> keys;
    std::size_t top;
};

using test_support::PrintTo;

class TextViewKeysTest : public TextViewTest, public testing::WithParamInterface<KeysCase> {};

TEST_P(TextViewKeysTest, ScrollsByLines) {
    Show(NumberedLines(1000));
    for (Qt::Key key : GetParam().keys) {
        QTest::keyClick(&m_view, key);
    }
    EXPECT_EQ(m_view.TopLine(), GetParam().top);
    EXPECT_EQ(m_view.verticalScrollBar()->value(), static_cast<int>(GetParam().top));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextViewKeysTest,
    testing::Values(KeysCase{"DownOnce", {Qt::Key_Down}, 1},
                    KeysCase{"DownThrice", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 3},
                    KeysCase{"UpAtTheTopStays", {Qt::Key_Up}, 0},
                    KeysCase{"DownDownUp", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 1},
                    KeysCase{"PageDownThenUp", {Qt::Key_PageDown, Qt::Key_PageUp}, 0},
                    KeysCase{"EndThenHome", {Qt::Key_End, Qt::Key_Home}, 0}),
    test_support::RowName());

TEST_F(TextViewTest, PageDownMovesByTheRowsOfOneScreen) {
    Show(NumberedLines(1000));
    const int rows = (m_view.viewport()->height() - 4) / m_view.fontMetrics().lineSpacing();
    QTest::keyClick(&m_view, Qt::Key_PageDown);
    EXPECT_GE(m_view.TopLine(), static_cast<std::size_t>(rows - 2));
    EXPECT_LT(m_view.TopLine(), static_cast<std::size_t>(rows + 1));
}

// At the end the last line is the last one on screen, and nothing scrolls further.
TEST_F(TextViewTest, EndShowsTheLastLineAtTheBottom) {
    Show(NumberedLines(1000));
    QTest::keyClick(&m_view, Qt::Key_End);
    const std::size_t top = m_view.TopLine();
    EXPECT_GT(top, 980u);
    EXPECT_EQ(m_view.verticalScrollBar()->maximum(), static_cast<int>(top));
    const QPoint bottom(30, m_view.viewport()->height() - 2);
    EXPECT_EQ(m_view.LineOf(m_view.OffsetAt(bottom)), 999u);
    QTest::keyClick(&m_view, Qt::Key_Down);
    QTest::keyClick(&m_view, Qt::Key_PageDown);
    EXPECT_EQ(m_view.TopLine(), top);
}

TEST_F(TextViewTest, BarAndWheelMoveTheTop) {
    Show(NumberedLines(1000));
    m_view.verticalScrollBar()->setValue(500);
    EXPECT_EQ(m_view.TopLine(), 500u);
    EXPECT_EQ(m_view.LineOf(m_view.OffsetAt(QPoint(10, RowY(0)))), 500u);

    QWheelEvent down(QPointF(20, 20), m_view.mapToGlobal(QPointF(20, 20)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view.viewport(), &down);
    EXPECT_EQ(m_view.TopLine(), 500u + static_cast<std::size_t>(QApplication::wheelScrollLines()));
}

// One long line wraps into rows; the keys step through its rows before the next line.
TEST_F(TextViewTest, WrappedLineScrollsRowByRow) {
    std::u16string words;
    for (int i = 0; i < 200; ++i) {
        words += u"word ";
    }
    Show(words + u"\nafter");
    QTest::keyClick(&m_view, Qt::Key_Down);
    EXPECT_EQ(m_view.TopLine(), 0u);
    EXPECT_EQ(m_view.TopRow(), 1);
    QTest::keyClick(&m_view, Qt::Key_Up);
    EXPECT_EQ(m_view.TopRow(), 0);
    // The rows wrap at word boundaries: the first row ends after a whole word (its trailing
    // space hangs past the edge).
    const std::size_t rowEnd = m_view.OffsetAt(QPoint(m_view.viewport()->width() - 1, RowY(0)));
    EXPECT_GT(rowEnd, 0u);
    EXPECT_TRUE(rowEnd % 5 == 4 || rowEnd % 5 == 0) << rowEnd;
    EXPECT_LT(rowEnd, 200u * 5);
}

TEST_F(TextViewTest, CtrlASelectsAllAndCtrlCCopiesAsReported) {
    Show(u"one\r\ntwo\u00A0three\rfour");
    QApplication::clipboard()->clear();
    QTest::keyClick(&m_view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_view.SelectionStart(), 0u);
    EXPECT_EQ(m_view.SelectionEnd(), m_view.Text().size());
    QTest::keyClick(&m_view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("one\ntwo three\nfour"));
}

TEST_F(TextViewTest, DraggingSelectsAcrossLines) {
    Show(NumberedLines(20));
    QTest::mousePress(m_view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, RowY(0)));
    QTest::mouseMove(m_view.viewport(), QPoint(m_view.viewport()->width() - 2, RowY(1)));
    QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(m_view.viewport()->width() - 2, RowY(1)));
    EXPECT_EQ(Utf8(m_view.SelectedText()), "line 0\nline 1");

    // Shift and a click extend the same selection.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(m_view.viewport()->width() - 2, RowY(2)));
    EXPECT_EQ(Utf8(m_view.SelectedText()), "line 0\nline 1\nline 2");
}

TEST_F(TextViewTest, DoubleClickSelectsAWord) {
    Show(u"alpha beta gamma");
    const int x = 4 + m_view.fontMetrics().horizontalAdvance(QStringLiteral("alpha be"));
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, RowY(0)));
    EXPECT_EQ(Utf8(m_view.SelectedText()), "beta");
}

// Keys the box has no use for go on to the dialog (Enter presses its default button).
TEST_F(TextViewTest, LeavesEnterAndEscapeToTheDialog) {
    Show(NumberedLines(3));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&m_view, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
    }
}

// A text of a million lines: the box scrolls to its end and hit-tests there.
TEST_F(TextViewTest, MillionLinesScrollToTheEnd) {
    Show(NumberedLines(1000000, u"\n"));
    EXPECT_EQ(m_view.LineCount(), 1000000u);
    QTest::keyClick(&m_view, Qt::Key_End);
    EXPECT_GT(m_view.TopLine(), 999900u);
    const QPoint bottom(30, m_view.viewport()->height() - 2);
    EXPECT_EQ(m_view.LineOf(m_view.OffsetAt(bottom)), 999999u);
}

// A text given as bytes: the box converts what it shows, and Ctrl+A, Ctrl+C copy all of it.
TEST_F(TextViewTest, ShowsAndCopiesATextSource) {
    const std::u16string text = NumberedLines(200000);
    const auto bytes = std::make_shared<std::u16string>(text);
    m_view.SetSource(std::make_shared<framework::Utf16TextSource>(
        std::span<const char>(reinterpret_cast<const char*>(bytes->data()), bytes->size() * 2),
        false, bytes));
    QApplication::processEvents();
    EXPECT_EQ(m_view.LineCount(), 200000u);
    EXPECT_EQ(Utf8(m_view.LineText(123456)), "line 123456");
    m_view.verticalScrollBar()->setValue(150000);
    EXPECT_EQ(m_view.TopLine(), 150000u);
    EXPECT_EQ(m_view.LineOf(m_view.OffsetAt(QPoint(10, RowY(0)))), 150000u);
    QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&m_view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdU16String(), framework::BoxText(text));
    EXPECT_TRUE(m_host.Log().empty()) << "a quick copy shows no progress";
}

// A copy that runs past half a second shows the progress window; its Cancel leaves the
// clipboard as it was.
struct CopyProgressCase {
    const char* name;
    bool cancel;
};

class TextViewCopyProgressTest : public TextViewTest,
                                 public testing::WithParamInterface<CopyProgressCase> {};

TEST_P(TextViewCopyProgressTest, ShowsTheWindowAfterHalfASecond) {
    // Three steps of conversion, each a second later on the box's clock.
    const std::u16string text = NumberedLines(300000);
    Show(text);
    auto now = std::chrono::steady_clock::now();
    m_view.SetClock([&now] { return now += std::chrono::seconds(1); });
    m_view.SetCopyProgress(u"Copying", [](std::uint64_t, std::uint64_t) { return u"bytes"; });
    if (GetParam().cancel) {
        m_host.QueueProgressCancel();
    }
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&m_view, Qt::Key_C, Qt::ControlModifier);
    ASSERT_FALSE(m_host.Log().empty());
    EXPECT_EQ(m_host.Log()[0].kind, framework::testing::ModalEvent::Kind::Progress);
    EXPECT_EQ(Utf8(m_host.Log()[0].text), "Copying");
    EXPECT_EQ(QApplication::clipboard()->text().toStdU16String(),
              GetParam().cancel ? u"before" : framework::BoxText(text));
}

INSTANTIATE_TEST_SUITE_P(Copies, TextViewCopyProgressTest,
                         testing::Values(CopyProgressCase{"RunsToItsEnd", false},
                                         CopyProgressCase{"Cancelled", true}),
                         test_support::RowName());

// A dialog whose member is the long text: data exchange hands the box the same characters.
class SharedTextDlg final : public framework::CDialog {
  public:
    SharedTextDlg() : CDialog(framework_test::kTextDialog) {}
    void DoDataExchange(framework::CDataExchange* pDX) override {
        framework::DDX_Text(pDX, 1013, m_text);
    }
    SharedText m_text{std::u16string(u"first\r\nsecond")};
};

TEST_F(TextViewTest, DataExchangeSharesTheTextWithTheBox) {
    SharedTextDlg dialog;
    const char16_t* units = dialog.m_text.View().data();
    m_host.QueueDialogAnswer({[&](framework::CDialog& d) {
                                  auto* box =
                                      dynamic_cast<TextView*>(d.GetDlgItem(1013)->GetSafeHwnd());
                                  ASSERT_NE(box, nullptr);
                                  EXPECT_EQ(box->Text().View().data(), units);
                                  EXPECT_EQ(Utf8(d.GetDlgItemText(1013)), "first\nsecond");
                              },
                              true});
    ASSERT_EQ(dialog.DoModal(), framework::IDOK);
    // OK saves what the box reports, as it did for the edit box.
    EXPECT_EQ(Utf8(dialog.m_text.View()), "first\nsecond");
    EXPECT_EQ(Utf8(m_host.Log()[0].fields[0].text), "first\nsecond");
}

}  // namespace
