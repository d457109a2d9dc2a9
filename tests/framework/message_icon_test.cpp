// The icon of a message box, between the platform's icons and the framework's MB_ flags: a
// routed platform box is shown with flags that give its icon back, whatever buttons go with it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "framework/message_box.h"
#include "platform/message_box.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"

namespace {

using framework_test::FrameworkTest;

struct IconRow {
    const char* name;
    platform::MessageIcon icon;
    unsigned flags;  // the MB_ icon flag a routed box carries
};

using test_support::PrintTo;

class MessageIconTest : public FrameworkTest, public ::testing::WithParamInterface<IconRow> {};

TEST_P(MessageIconTest, RoutedBoxCarriesTheFlagThatGivesItsIconBack) {
    {
        const framework::PlatformMessageBoxRoute route;
        platform::ShowMessageBox(u"text", u"caption", GetParam().icon);
    }
    ASSERT_EQ(m_host.Log().size(), 1u);
    const unsigned shown = m_host.Log()[0].flags;
    EXPECT_EQ(shown & framework::MB_ICONMASK, GetParam().flags);
    EXPECT_EQ(framework::MessageIconOf(shown), GetParam().icon);
}

TEST_P(MessageIconTest, ButtonsDoNotChangeTheIcon) {
    for (const unsigned buttons : {framework::MB_OK, framework::MB_OKCANCEL,
                                   framework::MB_YESNOCANCEL, framework::MB_YESNO}) {
        EXPECT_EQ(framework::MessageIconOf(buttons | GetParam().flags), GetParam().icon)
            << "buttons " << buttons;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Icons, MessageIconTest,
    ::testing::Values(
        IconRow{"None", platform::MessageIcon::None, 0},
        IconRow{"Error", platform::MessageIcon::Error, framework::MB_ICONERROR},
        IconRow{"Question", platform::MessageIcon::Question, framework::MB_ICONQUESTION},
        IconRow{"Exclamation", platform::MessageIcon::Exclamation, framework::MB_ICONEXCLAMATION},
        IconRow{"Information", platform::MessageIcon::Information, framework::MB_ICONINFORMATION}),
    test_support::RowName());

}  // namespace
