// The archive named on the command line, as a device path.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text_utf.h"
#include "shell/command_line_path.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"

namespace {

struct CommandLineCase {
    const char* name;
    const char* argument;   // as typed; relative ones are taken from the temporary folder
    const char* underRoot;  // the expected path inside the temporary folder, or null
    const char* absolute;   // the expected device path otherwise
};

using test_support::PrintTo;

class CommandLinePathTest : public ::testing::TestWithParam<CommandLineCase> {};

// The device path of a host path as a person reads it: backslashes for slashes.
std::u16string Backslashed(const std::string& hostPath) {
    std::u16string device = platform::Utf8ToUtf16(hostPath);
    for (char16_t& c : device) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return device;
}

TEST_P(CommandLinePathTest, BecomesTheDevicePath) {
    const CommandLineCase& c = GetParam();
    test_support::TempDir root;
    std::filesystem::create_directories(root / "sub");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root / "sub");

    const std::u16string device = shell::DevicePathFromCommandLine(c.argument);
    std::filesystem::current_path(previous);

    const std::u16string expected = c.underRoot != nullptr
                                        ? Backslashed((root.Path() / c.underRoot).string())
                                        : platform::Utf8ToUtf16(c.absolute);
    EXPECT_EQ(platform::Utf16ToUtf8(device), platform::Utf16ToUtf8(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLinePathTest,
    ::testing::Values(
        CommandLineCase{"bare_name", "a.zip", "sub/a.zip", nullptr},
        CommandLineCase{"dot_slash", "./b.zip", "sub/b.zip", nullptr},
        CommandLineCase{"dot_dot", "../c.zip", "c.zip", nullptr},
        CommandLineCase{"name_with_spaces", "my files.zip", "sub/my files.zip", nullptr},
        CommandLineCase{"absolute", "/srv/data/d.zip", nullptr, "\\srv\\data\\d.zip"},
        CommandLineCase{"absolute_with_dot_dot", "/srv/x/../e.zip", nullptr, "\\srv\\e.zip"},
        CommandLineCase{"empty", "", nullptr, ""}),
    test_support::RowName());

}  // namespace
