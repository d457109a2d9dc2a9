/*
 * Checks that a CommandTable finds a handler by its exact, case-sensitive name and gives null for
 * a name it lacks. Adding a name twice returns false and keeps the first handler.
 */
#include "driver/core/command_table.h"

#include <gtest/gtest.h>

namespace driver {
namespace {

TEST(CommandTableTest, FindsTheHandlerOfEachName) {
    CommandTable table;
    // This handler succeeds, so the message "b ran" can come from the other one alone.
    ASSERT_TRUE(table.Add("a", [](const ScriptLine&) { return CommandResult::Ok(); }));
    ASSERT_TRUE(table.Add("b", [](const ScriptLine&) { return CommandResult::Fail("b ran"); }));
    const CommandHandler* b = table.Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*b)(ScriptLine{}).message, "b ran");
    EXPECT_EQ(table.Find("c"), nullptr);
    EXPECT_EQ(table.Find("B"), nullptr);
}

TEST(CommandTableTest, SecondHandlerForANameIsRefused) {
    CommandTable table;
    ASSERT_TRUE(table.Add("start", [](const ScriptLine&) { return CommandResult::Fail("first"); }));
    EXPECT_FALSE(
        table.Add("start", [](const ScriptLine&) { return CommandResult::Fail("second"); }));
    EXPECT_EQ((*table.Find("start"))(ScriptLine{}).message, "first");
}

}  // namespace
}  // namespace driver
