#pragma once

// A private bus standing in for the system bus, with a connection that owns the low-memory
// monitor's service name and sends its warnings: the way a test ends a program run cleanly.

#include <QProcess>
#include <QString>

#include "tests/shell/private_bus.h"

namespace test_shell {

class LowMemoryBus {
  public:
    LowMemoryBus();
    ~LowMemoryBus();
    LowMemoryBus(const LowMemoryBus&) = delete;
    LowMemoryBus& operator=(const LowMemoryBus&) = delete;

    bool IsReady() const { return m_ready; }
    const QString& Address() const { return m_bus.Address(); }

    bool WarnLowMemory() const;
    // Warns until `run` has ended, since a program hears the bus only once its window exists and
    // a warning before that is lost. False when it has not ended by the deadline.
    bool EndRun(QProcess& run) const;

  private:
    static inline const QString kSenderName = QStringLiteral("test-shell-low-memory");
    PrivateBus m_bus;
    bool m_ready = false;
};

}  // namespace test_shell
