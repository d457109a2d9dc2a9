// The points a scripted tap-and-hold uses, on a real list: each must read back through the
// list's own hit test as the spot it was meant to be, and the gesture must arrive in screen
// coordinates that map back to that point.

#include <gtest/gtest.h>
#include <QTreeView>

#include <optional>
#include <string>
#include <vector>

#include "driver/program/program_tap_hold.h"
#include "framework/list_ctrl.h"
#include "tests/support/row_name.h"

namespace {

using test_support::PrintTo;

// Records the gestures the list reports.
class RecordingEvents final : public framework::ListCtrlEvents {
  public:
    void OnListDoubleTap() override {}
    // Keeps the point as it arrives, in screen coordinates; a test converts it back before
    // comparing.
    void OnListTapAndHold(framework::Point screen) override { holds.push_back(screen); }
    bool OnListChar(unsigned) override { return true; }
    void OnListSelectionChanged() override {}
    std::vector<framework::Point> holds;
};

class TapHoldTest : public ::testing::Test {
  protected:
    // The list sorts its rows, so the index 0 passed to InsertItem doesn't decide the position.
    // The returned row must be used to fill the other columns. The final order is a.txt 0, b 1, b
    // row 2, readme.txt 3, which the expected rows below rely on.
    TapHoldTest() {
        m_list.Create(framework::LVS_REPORT | framework::LVS_SORTASCENDING, nullptr);
        m_list.InsertColumn(0, u"Name");
        m_list.InsertColumn(1, u"Time");
        m_list.InsertColumn(2, u"Size");
        m_list.SetColumnWidth(0, 120);
        m_list.SetColumnWidth(1, 70);
        m_list.SetColumnWidth(2, 50);
        for (const char16_t* name : {u"a.txt", u"b row", u"b", u"readme.txt"}) {
            const int row = m_list.InsertItem(0, name);
            m_list.SetItemText(row, 1, u"02/04/15");
            m_list.SetItemText(row, 2, u"1k");
        }
        // The width equals the three columns together (120 + 70 + 50), and the height leaves blank
        // space below the four rows for the "empty" target.
        m_list.Widget()->resize(240, 300);
        m_list.Widget()->show();
        m_list.SetEvents(&m_events);
    }
    // m_events is declared after m_list and so destroyed before it; detaching keeps the list from
    // holding a pointer to a dead object.
    ~TapHoldTest() override { m_list.SetEvents(nullptr); }

    // Turns the text of a target into a client point. A failure is recorded without ending the
    // test, and (-1, -1) is returned so the caller still has a value.
    framework::Point PointOf(std::string_view argument) {
        std::string error;
        const std::optional<framework::Point> point =
            driver::TapHoldPoint(m_list, driver::ParseTapHoldTarget(m_list, argument), error);
        EXPECT_TRUE(point) << error;
        return point.value_or(framework::Point{-1, -1});
    }

    framework::CListCtrl m_list;
    RecordingEvents m_events;
};

struct SpotCase {
    const char* name;
    const char* argument;
    int row;  // -1: no row
    // False for a point in the row but beside its name, and for a point on no row.
    bool onLabel;
};

std::ostream& operator<<(std::ostream& out, const SpotCase& c) {
    return out << c.name;
}

class TapHoldSpotTest : public TapHoldTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(TapHoldSpotTest, HitsWhatTheLineNames) {
    unsigned flags = 0;
    // The point is chosen by the driver and judged by the list, so a wrong idea of the row or
    // label geometry shows up here.
    const int row = m_list.HitTest(PointOf(GetParam().argument), &flags);
    EXPECT_EQ(row, GetParam().row);
    EXPECT_EQ((flags & framework::LVHT_ONITEMLABEL) != 0, GetParam().onLabel);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, TapHoldSpotTest,
    ::testing::Values(SpotCase{"label", "readme.txt", 3, true},
                      SpotCase{"row_outside_label", "readme.txt row", 3, false},
                      // A row named exactly "b row" wins over row b's " row" form.
                      SpotCase{"name_ending_in_row", "b row", 2, true},
                      SpotCase{"first_row_beside_label", "a.txt row", 0, false},
                      SpotCase{"empty_space", "empty", -1, false}),
    test_support::RowName());

// Parsing reports nothing about an unknown name; the error appears when a point is asked for.
TEST_F(TapHoldTest, UnknownRowIsAnError) {
    std::string error;
    EXPECT_FALSE(
        driver::TapHoldPoint(m_list, driver::ParseTapHoldTarget(m_list, "gone.txt"), error));
    EXPECT_EQ(error, "no row named \"gone.txt\"");
}

TEST_F(TapHoldTest, ListFullOfRowsHasNoEmptySpace) {
    // At 60 pixels high the four rows leave no blank strip to tap.
    m_list.Widget()->resize(240, 60);
    std::string error;
    EXPECT_FALSE(driver::TapHoldPoint(m_list, driver::ParseTapHoldTarget(m_list, "empty"), error));
    EXPECT_EQ(error, "no empty space below the rows");
}

TEST_F(TapHoldTest, LineDeliversTheGestureInScreenCoordinates) {
    // The expected point is worked out before the gesture, from the same target the script line
    // names.
    const framework::Point client = PointOf("a.txt");
    const driver::CommandResult result =
        driver::RunTapHoldLine(m_list, driver::ScriptLine{1, "tap-hold", "a.txt"});

    ASSERT_EQ(result.outcome, driver::Outcome::Done) << result.message;
    ASSERT_EQ(m_events.holds.size(), 1u);
    // ScreenToClient changes its argument in place, so a copy of the recorded point is converted.
    framework::Point back = m_events.holds.front();
    m_list.ScreenToClient(&back);
    EXPECT_EQ(back, client);
}

// A missing target is a fault of the script line, hence ParseError, while a well-formed target
// that matches no row gives Failed. Neither may send a gesture to the list.
TEST_F(TapHoldTest, LineWithoutTargetIsAParseError) {
    EXPECT_EQ(
        driver::RunTapHoldLine(m_list, driver::ScriptLine{1, "tap-hold", std::nullopt}).outcome,
        driver::Outcome::ParseError);
    EXPECT_EQ(driver::RunTapHoldLine(m_list, driver::ScriptLine{1, "tap-hold", "nothing"}).outcome,
              driver::Outcome::Failed);
    EXPECT_TRUE(m_events.holds.empty());
}

}  // namespace
