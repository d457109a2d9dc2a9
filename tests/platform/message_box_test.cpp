/*
 * Checks that ShowMessageBox passes its message to the handler set with SetMessageBoxHandler, and
 * writes it to standard error when that handler is empty. The handler outlives a single test, so
 * the fixture clears it first and restores the earlier one at the end. Tests install a handler
 * that logs its calls, then compare the log, the captured standard error or both with what they
 * expect.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MessageIcon;

// Owns its strings, because the handler receives views that need not stay valid after the call.
struct Shown {
    std::u16string text;
    std::u16string caption;
    MessageIcon icon;
    bool operator==(const Shown&) const = default;
};

// Puts the handler that was installed before the test back afterwards.
class MessageBoxTest : public testing::Test {
  protected:
    void SetUp() override { m_previous = platform::SetMessageBoxHandler({}); }
    void TearDown() override { platform::SetMessageBoxHandler(m_previous); }

    // The handler holds log by reference, so it may be called only while that vector lives, that
    // is, within the test body.
    static platform::MessageBoxHandler Recorder(std::vector<Shown>& log) {
        return [&log](std::u16string_view text, std::u16string_view caption, MessageIcon icon) {
            log.push_back({std::u16string(text), std::u16string(caption), icon});
        };
    }

  private:
    platform::MessageBoxHandler m_previous;
};

TEST_F(MessageBoxTest, InstalledHandlerReceivesTextCaptionAndIcon) {
    std::vector<Shown> log;
    platform::SetMessageBoxHandler(Recorder(log));
    testing::internal::CaptureStderr();
    platform::ShowMessageBox(u"Error opening ZIP file", u"r1ivuva", MessageIcon::Error);
    platform::ShowMessageBox(u"File open failure!", u"Unzip", MessageIcon::Exclamation);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(log,
              (std::vector<Shown>{{u"Error opening ZIP file", u"r1ivuva", MessageIcon::Error},
                                  {u"File open failure!", u"Unzip", MessageIcon::Exclamation}}));
}

TEST_F(MessageBoxTest, ReplacingReturnsThePreviousHandler) {
    std::vector<Shown> first;
    std::vector<Shown> second;
    platform::SetMessageBoxHandler(Recorder(first));
    // The returned handler is still callable and writes to first, while ShowMessageBox now reaches
    // second alone.
    platform::MessageBoxHandler replaced = platform::SetMessageBoxHandler(Recorder(second));
    ASSERT_TRUE(replaced);
    replaced(u"direct", u"call", MessageIcon::None);
    platform::ShowMessageBox(u"shown", u"box", MessageIcon::Information);
    EXPECT_EQ(first, (std::vector<Shown>{{u"direct", u"call", MessageIcon::None}}));
    EXPECT_EQ(second, (std::vector<Shown>{{u"shown", u"box", MessageIcon::Information}}));
}

TEST_F(MessageBoxTest, EmptyHandlerRestoresStandardError) {
    std::vector<Shown> log;
    platform::SetMessageBoxHandler(Recorder(log));
    EXPECT_TRUE(platform::SetMessageBoxHandler({}));
    testing::internal::CaptureStderr();
    platform::ShowMessageBox(u"Unzip error", u"Unzip", MessageIcon::Error);
    platform::ShowMessageBox(u"\u4E2D\u6587", u"r1ivuva Error", MessageIcon::Error);
    // Each box becomes one line of caption, colon, space and text, in UTF-8: U+4E2D comes out as
    // E4 B8 AD.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unzip: Unzip error\nr1ivuva Error: \xE4\xB8\xAD\xE6\x96\x87\n");
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageBoxTest, HandlerMayShowAnotherBox) {
    std::vector<Shown> log;
    platform::SetMessageBoxHandler(
        [&log](std::u16string_view text, std::u16string_view caption, MessageIcon icon) {
            // Logged before the nested call, so the outer box comes first in the log. The nested
            // text is not "first", which ends the recursion. A non-recursive lock held while the
            // handler runs would block here.
            log.push_back({std::u16string(text), std::u16string(caption), icon});
            if (text == u"first") {
                platform::ShowMessageBox(u"second", caption, icon);
            }
        });
    platform::ShowMessageBox(u"first", u"c", MessageIcon::Question);
    EXPECT_EQ(log, (std::vector<Shown>{{u"first", u"c", MessageIcon::Question},
                                       {u"second", u"c", MessageIcon::Question}}));
}

}  // namespace
