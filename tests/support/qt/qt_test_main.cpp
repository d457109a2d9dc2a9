// The main of every Qt UI test: GoogleTest cases that need a QApplication. The test presets
// choose the offscreen platform, so no display is needed; to run a binary by hand, set
// QT_QPA_PLATFORM=offscreen. Listing the cases makes no application, so the build can list them
// anywhere. The system bus is pointed at nothing, so that no test hears the machine's own
// low-memory monitor; tests that want a bus bring their own.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/dunmere-test-bus", 1);
    // The program shows its texts in the user's language; the tests read them in English, the
    // source, whatever the language of whoever runs them. Tests of the translations choose
    // their languages themselves.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LANG"}) {
        unsetenv(name);
    }
    setenv("LC_MESSAGES", "C", 1);
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // The desktop's list of recent files is the run's own, never the user's.
    std::string data = std::filesystem::temp_directory_path() / "dunmere-test-data-XXXXXX";
    if (mkdtemp(data.data()) == nullptr) {
        return 1;
    }
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
