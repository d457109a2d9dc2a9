/*
 * Checks which desktop program is chosen to show a message and what arguments it is given, and
 * what happens when there is none. The table test builds its own PATH from temporary folders and
 * sets the two display variables, so the machine's own tools and session do not affect the
 * outcome. A last test calls MessageBoxA without a session and reads the text it writes to
 * standard error instead.
 */
#include "platform/desktop/dialog_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop/message_box_a.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace desktop_test {
namespace {

using namespace platform::desktop;
using Words = std::vector<std::string>;

// An empty program means that no command is expected, and args is then not compared.
struct ToolRow {
    const char* name;
    Words tools;  // executables put on $PATH
    std::optional<std::string> display;
    std::optional<std::string> waylandDisplay;
    UINT type;
    std::optional<std::string> program;  // the tool chosen, by name
    Words args;
};

using test_support::PrintTo;

class DialogToolTest : public testing::TestWithParam<ToolRow> {};

TEST_P(DialogToolTest, ChoosesTheToolAndItsArguments) {
    const ToolRow& row = GetParam();
    test_support::TempDir bin;
    for (const std::string& tool : row.tools) {
        // The stream is a temporary, so the file exists and is closed before its permissions are
        // changed. The scripts are made executable but are not run here, as the test looks at the
        // chosen command alone.
        std::ofstream(bin / tool) << "#!/bin/sh\n";
        std::filesystem::permissions(bin / tool, std::filesystem::perms::owner_all);
    }
    // A file of the tool's name that may not be run is passed over.
    test_support::TempDir decoys;
    // An ofstream creates files without execute permission, which is what makes this one a decoy.
    std::ofstream(decoys / "zenity") << "#!/bin/sh\n";
    test_support::ScopedEnv env;
    // The decoy folder comes first, and the double colon leaves an empty entry in the middle. The
    // search has to get past both to reach bin, so a zenity found by name alone would give the
    // wrong path below.
    env.Set("PATH", decoys.Path().string() + "::" + bin.Path().string());
    env.Set("DISPLAY", row.display);
    env.Set("WAYLAND_DISPLAY", row.waylandDisplay);

    const auto command =
        DialogCommandFor("Can not find Microsoft ActiveSync!", "CESetup", row.type);
    // ASSERT rather than EXPECT: once both sides agree, a present command guarantees that
    // row.program can be dereferenced.
    ASSERT_EQ(command.has_value(), row.program.has_value());
    if (command) {
        EXPECT_EQ(command->program, (bin / *row.program).string());
        EXPECT_EQ(command->args, row.args);
    }
}

// Without --no-markup, zenity would read the text as Pango markup, and characters such as & or <
// in a message could spoil it.
const Words kZenityError{"--error", "--no-markup", "--title",
                         "CESetup", "--text",      "Can not find Microsoft ActiveSync!"};

// The icon bits pick the kind of dialog: hand gives --error, exclamation gives --warning, and
// MB_OK, which is zero and so carries no icon, gives --info. With both tools present zenity is
// preferred. One display variable is enough for a session, but an empty one counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Sessions, DialogToolTest,
    testing::Values(
        ToolRow{"ZenityUnderX",
                {"zenity", "kdialog"},
                ":0",
                std::nullopt,
                MB_ICONHAND | MB_OK,
                "zenity",
                kZenityError},
        ToolRow{"ZenityUnderWayland",
                {"zenity"},
                std::nullopt,
                "wayland-0",
                MB_ICONHAND,
                "zenity",
                kZenityError},
        ToolRow{"ZenityWarning",
                {"zenity"},
                ":0",
                std::nullopt,
                MB_ICONEXCLAMATION,
                "zenity",
                Words{"--warning", "--no-markup", "--title", "CESetup", "--text",
                      "Can not find Microsoft ActiveSync!"}},
        ToolRow{"ZenityInformation",
                {"zenity"},
                ":0",
                std::nullopt,
                MB_OK,
                "zenity",
                Words{"--info", "--no-markup", "--title", "CESetup", "--text",
                      "Can not find Microsoft ActiveSync!"}},
        ToolRow{"KdialogWithoutZenity",
                {"kdialog"},
                ":0",
                std::nullopt,
                MB_ICONHAND,
                "kdialog",
                Words{"--title", "CESetup", "--error", "Can not find Microsoft ActiveSync!"}},
        ToolRow{"NoSession",
                {"zenity", "kdialog"},
                std::nullopt,
                std::nullopt,
                MB_ICONHAND,
                std::nullopt,
                {}},
        ToolRow{"EmptySessionVariables", {"zenity"}, "", "", MB_ICONHAND, std::nullopt, {}},
        ToolRow{"NoTool", {}, ":0", "wayland-0", MB_ICONHAND, std::nullopt, {}}),
    test_support::RowName());

TEST(MessageBoxATest, WritesOneLineToStandardErrorWithoutASession) {
    test_support::ScopedEnv env;
    env.Set("DISPLAY", std::nullopt);
    env.Set("WAYLAND_DISPLAY", std::nullopt);
    // Capture has to begin before the first call. It is read once, after both calls, so the
    // comparison also fixes their order and the single newline that ends each message. A null
    // caption is printed as "Error".
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        MessageBoxA(nullptr, "Can not find Microsoft ActiveSync!", "CESetup", MB_ICONHAND | MB_OK),
        IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "no caption", nullptr, MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "CESetup: Can not find Microsoft ActiveSync!\nError: no caption\n");
}

}  // namespace
}  // namespace desktop_test
