/*
 * Checks which target handles a command and how its enabled state is decided. A table row gives
 * some roles a handler, a state rule or both; the fixture starts an application with that setup,
 * and one test asks for the state, sends the command and compares the log with the expected
 * handler. Together the rows pin the order view, document, frame, application. The two tests at
 * the end work on a command map and a state query directly, without an application.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cmd_ui.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/test_application.h"
#include "tests/support/row_name.h"

namespace {

using namespace framework;
using framework_test::Role;
using framework_test::RoleSetup;
using Rule = RoleSetup::Rule;

struct RoutingRow {
    const char* name;
    std::map<Role, RoleSetup> setup;
    // When empty, SendCommand must also return false, so the row needs no separate flag for that.
    std::vector<std::string> ran;  // who handled the command
    // Independent of ran: a rule can disable a command that the view still handles when it is
    // sent.
    bool enabled;
};

using test_support::PrintTo;

class CommandRoutingTest : public framework_test::FrameworkTest,
                           public ::testing::WithParamInterface<RoutingRow> {
  protected:
    void SetUp() override {
        // The targets read their entries when they are made, so the world comes first.
        m_world.probe = GetParam().setup;
        m_app = std::make_unique<framework_test::TestApp>(m_world);
        ASSERT_TRUE(m_app->InitInstance());
        // Drops what the start logged, so the comparison sees only what the command caused.
        m_world.log.clear();
    }
    void TearDown() override { m_app.reset(); }
    framework_test::TestWorld m_world;
    std::unique_ptr<framework_test::TestApp> m_app;
};

TEST_P(CommandRoutingTest, FirstHandlerWinsAndStateFollowsTheRules) {
    CFrameWnd* frame = m_app->GetMainWnd();
    ASSERT_NE(frame, nullptr);
    // The state is asked for before sending, and the log is compared as a whole, so a handler run
    // by the query would fail the row.
    EXPECT_EQ(frame->IsCommandEnabled(framework_test::kProbeCommand), GetParam().enabled);
    const bool handled = frame->SendCommand(framework_test::kProbeCommand);
    EXPECT_EQ(handled, !GetParam().ran.empty());
    EXPECT_EQ(m_world.log, GetParam().ran);
}

const RoleSetup kHandler{true, Rule::None};

// FirstRuleWins shows two separate searches: the document's rule settles the state as disabled
// before the application's rule is reached, while the command passes the document, which has no
// handler, and runs in the application.
INSTANTIATE_TEST_SUITE_P(
    Rows, CommandRoutingTest,
    ::testing::Values(
        RoutingRow{
            "ViewBeforeApp", {{Role::View, kHandler}, {Role::App, kHandler}}, {"view"}, true},
        RoutingRow{"ViewBeforeDocument",
                   {{Role::View, kHandler}, {Role::Document, kHandler}},
                   {"view"},
                   true},
        RoutingRow{"DocumentBeforeFrame",
                   {{Role::Document, kHandler}, {Role::Frame, kHandler}},
                   {"document"},
                   true},
        RoutingRow{
            "FrameBeforeApp", {{Role::Frame, kHandler}, {Role::App, kHandler}}, {"frame"}, true},
        RoutingRow{"AppLast", {{Role::App, kHandler}}, {"app"}, true},
        RoutingRow{"NoHandlerNoRuleIsDisabled", {}, {}, false},
        RoutingRow{"RuleEnablesWithoutHandler", {{Role::App, {false, Rule::Enables}}}, {}, true},
        RoutingRow{
            "RuleDisablesAHandledCommand", {{Role::View, {true, Rule::Disables}}}, {"view"}, false},
        RoutingRow{"FirstRuleWins",
                   {{Role::Document, {false, Rule::Disables}}, {Role::App, {true, Rule::Enables}}},
                   {"app"},
                   false},
        RoutingRow{"SilentRuleFallsBackToTheHandler",
                   {{Role::View, {false, Rule::Silent}}, {Role::App, kHandler}},
                   {"app"},
                   true},
        RoutingRow{"SilentRuleWithoutHandlerIsDisabled",
                   {{Role::Frame, {false, Rule::Silent}}},
                   {},
                   false}),
    test_support::RowName());

TEST(CommandMap, RangesAndOrderOfEntries) {
    CommandMap map;
    std::vector<std::string> ran;
    // Both ends belong to the range: 103 runs and 104 does not. The range is entered before the
    // single 101, so 101 reports "range 101" and "single" never runs.
    map.OnCommandRange(100, 103,
                       [&ran](CommandId id) { ran.push_back("range " + std::to_string(id)); });
    map.OnCommand(101, [&ran] { ran.push_back("single"); });
    EXPECT_TRUE(map.Execute(101));
    EXPECT_TRUE(map.Execute(103));
    EXPECT_FALSE(map.Execute(104));
    EXPECT_EQ(ran, (std::vector<std::string>{"range 101", "range 103"}));
    EXPECT_TRUE(map.HasCommand(100));
    EXPECT_FALSE(map.HasStateRule(100));
}

TEST(CmdUI, DoUpdateAsksForTheHandlerOnlyWhenNoRuleSpoke) {
    struct Target final : CCmdTarget {
        Target() {
            MessageMap().OnCommand(1, [] {});
            MessageMap().OnUpdateCommandUI(2, [](CCmdUI* ui) { ui->Enable(false); });
            MessageMap().OnCommand(2, [] {});
        }
    } target;
    CCmdUI handled;
    handled.m_nID = 1;
    // False means that no rule spoke; the state then comes from the handler for 1, which enables
    // it.
    EXPECT_FALSE(handled.DoUpdate(target, true));
    EXPECT_TRUE(handled.IsEnabled());
    CCmdUI ruled;
    ruled.m_nID = 2;
    // Command 2 has both a rule and a handler, and the rule's answer stands.
    EXPECT_TRUE(ruled.DoUpdate(target, true));
    EXPECT_FALSE(ruled.IsEnabled());
    CCmdUI unknown;
    unknown.m_nID = 3;
    unknown.DoUpdate(target, true);
    EXPECT_FALSE(unknown.IsEnabled());
}

}  // namespace
