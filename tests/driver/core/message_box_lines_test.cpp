/*
 * Checks that a message box shown while a MessageBoxLines object lives becomes one transcript line
 * holding "msgbox", the title, the text and the icon's name. The object takes over the handler
 * shared by the whole process and gives back the earlier one when it is destroyed, so its scope
 * decides where a box goes.
 */
#include "driver/core/message_box_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/message_box.h"
#include "tests/support/row_name.h"

namespace driver {
namespace {

using platform::MessageIcon;
using test_support::PrintTo;

struct IconRow {
    const char* name;
    MessageIcon icon;
    std::string line;
};

class MessageBoxLinesTest : public testing::TestWithParam<IconRow> {};

TEST_P(MessageBoxLinesTest, EveryBoxBecomesOneLine) {
    std::ostringstream out;
    Transcript transcript(out);
    {
        MessageBoxLines lines(transcript);
        // The text is passed before the title, but the line has the title first.
        platform::ShowMessageBox(u"Error opening ZIP file", u"r1ivuva", GetParam().icon);
    }
    EXPECT_EQ(out.str(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, MessageBoxLinesTest,
    testing::Values(
        IconRow{"Error", MessageIcon::Error, "msgbox\tr1ivuva\tError opening ZIP file\terror\n"},
        IconRow{"Exclamation", MessageIcon::Exclamation,
                "msgbox\tr1ivuva\tError opening ZIP file\texclamation\n"},
        IconRow{"Information", MessageIcon::Information,
                "msgbox\tr1ivuva\tError opening ZIP file\tinformation\n"},
        IconRow{"Question", MessageIcon::Question,
                "msgbox\tr1ivuva\tError opening ZIP file\tquestion\n"},
        IconRow{"None", MessageIcon::None, "msgbox\tr1ivuva\tError opening ZIP file\tnone\n"}),
    test_support::RowName());

TEST(MessageBoxLinesScopeTest, TextsAreEscapedAndConvertedToUtf8) {
    std::ostringstream out;
    Transcript transcript(out);
    MessageBoxLines lines(transcript);
    // The first character becomes the three UTF-8 bytes E4 B8 AD. The tab and the newline are
    // written as escapes, since raw ones would split the field and the line.
    platform::ShowMessageBox(u"\u4E2D\tline\nnext", u"Unzip", MessageIcon::None);
    EXPECT_EQ(out.str(), "msgbox\tUnzip\t\xE4\xB8\xAD\\tline\\nnext\tnone\n");
}

TEST(MessageBoxLinesScopeTest, HandlerBeforeComesBackAfterwards) {
    std::u16string seen;
    platform::SetMessageBoxHandler(
        [&seen](std::u16string_view text, std::u16string_view, MessageIcon) { seen = text; });
    // Declared outside the inner scope so that the output can still be read once the transcript
    // and the redirection are gone.
    std::ostringstream out;
    {
        Transcript transcript(out);
        MessageBoxLines lines(transcript);
        platform::ShowMessageBox(u"inside", u"Unzip", MessageIcon::Error);
    }
    platform::ShowMessageBox(u"after", u"Unzip", MessageIcon::Error);
    // Removes the handler, which holds a reference to the local seen.
    platform::SetMessageBoxHandler({});
    EXPECT_EQ(out.str(), "msgbox\tUnzip\tinside\terror\n");
    EXPECT_EQ(seen, u"after");
}

}  // namespace
}  // namespace driver
