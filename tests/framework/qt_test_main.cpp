// The framework's tests run on Qt's offscreen platform: they need a QApplication, never a
// display. CTest sets the platform too; the default here covers running the binary by hand and
// the test listing at build time. The system bus is pointed at nothing, so that no test hears
// the machine's own low-memory monitor; tests that want a bus bring their own.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/dunmere-test-bus", 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
