#include <gtest/gtest.h>

#include "framework/low_memory_monitor.h"

namespace {

// The test binary points the system bus at nothing: the monitor stays unconnected and quiet.
TEST(LowMemoryMonitor, UnreachableBusIsSkippedSilently) {
    int warnings = 0;
    const framework::LowMemoryMonitor monitor([&warnings] { ++warnings; });
    EXPECT_FALSE(monitor.IsConnected());
    EXPECT_EQ(warnings, 0);
}

}  // namespace
