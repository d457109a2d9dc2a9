/*
 * Runs readelf over the launcher binary and checks the shared libraries it names directly: the C
 * library must be among them, and the Qt, ICU, minizip and zlib ones must not.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace setup_test {
namespace {

struct PipeCloser {
    void operator()(FILE* pipe) const noexcept { ::pclose(pipe); }
};

// The shared libraries the launcher needs, as the dynamic section lists them.
std::string NeededLibraries() {
    const std::string command = std::string("readelf -d '") + CESETUP_PATH + "'";
    std::unique_ptr<FILE, PipeCloser> pipe(::popen(command.c_str(), "r"));
    if (!pipe) {
        return {};
    }
    std::string needed;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        if (std::string(line).find("(NEEDED)") != std::string::npos) {
            needed += line;
        }
    }
    return needed;
}

TEST(LauncherLinkageTest, LinksNothingOfTheViewer) {
    const std::string needed = NeededLibraries();
    // With no readelf output the absence checks below would pass on an empty string, so libc must
    // be found first.
    ASSERT_NE(needed.find("libc.so"), std::string::npos) << "readelf gave: " << needed;
    for (const char* library : {"libQt", "libicu", "libminizip", "libz.so"}) {
        EXPECT_EQ(needed.find(library), std::string::npos) << library << " in:\n" << needed;
    }
}

}  // namespace
}  // namespace setup_test
