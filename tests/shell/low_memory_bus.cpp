/*
 * Sends low-memory warnings from a named Qt connection on a private daemon, and repeats them until
 * a child process has ended. The constructor opens that connection and claims the service name;
 * the later calls find it again through kSenderName.
 */
#include "tests/shell/low_memory_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QVariant>

namespace test_shell {
namespace {

// Only so that a broken program cannot hang the suite; nothing is measured.
constexpr int kDeadlineMs = 30000;

}  // namespace

LowMemoryBus::LowMemoryBus() {
    if (!m_bus.IsReady()) {
        return;
    }
    QDBusConnection sender = QDBusConnection::connectToBus(m_bus.Address(), kSenderName);
    m_ready = sender.isConnected() &&
              sender.registerService(QStringLiteral("org.freedesktop.LowMemoryMonitor"));
}

LowMemoryBus::~LowMemoryBus() {
    QDBusConnection::disconnectFromBus(kSenderName);
}

bool LowMemoryBus::WarnLowMemory() const {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/LowMemoryMonitor"),
        QStringLiteral("org.freedesktop.LowMemoryMonitor"), QStringLiteral("LowMemoryWarning"));
    // The uchar makes the argument a D-Bus byte, here at its highest value, 255.
    signal << QVariant::fromValue(uchar{255});
    return QDBusConnection(kSenderName).send(signal);
}

bool LowMemoryBus::EndRun(QProcess& run) const {
    const QDeadlineTimer deadline(kDeadlineMs);
    while (run.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (!WarnLowMemory()) {
            return false;
        }
        // Also the pause between warnings: it returns early when the run ends, so 30000 ms allow
        // about 300 warnings.
        run.waitForFinished(100);
    }
    return run.state() == QProcess::NotRunning;
}

}  // namespace test_shell
