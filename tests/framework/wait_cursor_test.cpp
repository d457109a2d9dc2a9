/*
 * Checks that nested waits, an unmatched end and scope guards leave the right cursor showing,
 * partly by looking at Qt's own stack of override cursors.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "framework/wait_cursor.h"

namespace {

using framework::BeginWaitCursor;
using framework::EndWaitCursor;
using framework::IsWaitCursorShown;

class WaitCursorTest : public ::testing::Test {
  protected:
    // The override stack belongs to the whole process, so a leftover cursor would reach the next
    // test. Popping until it is empty also covers a test that stopped early at a failed ASSERT.
    ~WaitCursorTest() override {
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
};

TEST_F(WaitCursorTest, NestedBeginsNeedAsManyEnds) {
    ASSERT_FALSE(IsWaitCursorShown());
    BeginWaitCursor();
    BeginWaitCursor();
    EXPECT_TRUE(IsWaitCursorShown());
    EndWaitCursor();
    EXPECT_TRUE(IsWaitCursorShown());
    EndWaitCursor();
    EXPECT_FALSE(IsWaitCursorShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(WaitCursorTest, EndWithoutBeginLeavesOtherCursorsAlone) {
    // This cursor is pushed through Qt directly, so the end below has no begin to match and must
    // not pop it.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    EndWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
}

TEST_F(WaitCursorTest, GuardShowsTheCursorForItsScope) {
    {
        const framework::CWaitCursor outer;
        {
            const framework::CWaitCursor inner;
            EXPECT_TRUE(IsWaitCursorShown());
        }
        // The inner guard has ended here, but the outer one still holds its begin.
        EXPECT_TRUE(IsWaitCursorShown());
    }
    EXPECT_FALSE(IsWaitCursorShown());
}

}  // namespace
