// The program's entry as the program calls it: no Qt application exists yet, so AfxWinMain makes
// one from the real argv, and Qt takes its own options out of it. The application must be handed
// the arguments that are left, and only those. This binary makes no Qt application of its own.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

#include "framework/win_app.h"
#include "platform/text_utf.h"
#include "tests/support/row_name.h"

namespace {

using test_support::PrintTo;

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program's name
    std::vector<std::string> expected;   // what the application is handed
};

std::ostream& operator<<(std::ostream& out, const ArgumentsCase& c) {
    return out << c.name;
}

class WinMainArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(WinMainArgumentsTest, HandsTheApplicationWhatQtLeft) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // argv as the C runtime builds it: writable strings and a null entry after the last one.
    std::vector<std::string> storage = {"dunmere-unzip"};
    storage.insert(storage.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    framework::CWinApp app;

    const int code = framework::AfxWinMain(app, static_cast<int>(storage.size()), argv.data());

    // No main window was made, so the loop ends at once and the end processing returns 0.
    EXPECT_EQ(code, 0);
    std::vector<std::string> handed;
    for (const std::u16string& argument : app.GetCommandLine()) {
        handed.push_back(platform::Utf16ToHostBytes(argument));
    }
    EXPECT_EQ(handed, GetParam().expected);
    // The Qt application it made is gone with the run.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    QtOptions, WinMainArgumentsTest,
    ::testing::Values(ArgumentsCase{"platform_before_the_archive",
                                    {"-platform", "offscreen", "/tmp/a.zip"},
                                    {"/tmp/a.zip"}},
                      ArgumentsCase{"platform_after_the_archive",
                                    {"/tmp/a.zip", "-platform", "offscreen"},
                                    {"/tmp/a.zip"}},
                      ArgumentsCase{"two_qt_options_before_the_archive",
                                    {"-platform", "offscreen", "-reverse", "a b.zip"},
                                    {"a b.zip"}},
                      // A flag that Qt does not know stays the program's.
                      ArgumentsCase{"program_flag_between_qt_options",
                                    {"-platform", "offscreen", "-unknown", "-reverse", "a.zip"},
                                    {"-unknown", "a.zip"}},
                      ArgumentsCase{"only_qt_options", {"-platform", "offscreen"}, {}}),
    test_support::RowName());

}  // namespace
