#include "tests/shell/private_bus.h"

#include <QDeadlineTimer>
#include <QStringList>

namespace test_shell {
namespace {

// Only so that a broken daemon cannot hang the suite; nothing is measured.
constexpr int kDeadlineMs = 30000;

}  // namespace

PrivateBus::PrivateBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(kDeadlineMs)) {
        return;
    }
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!m_daemon.canReadLine() && !deadline.hasExpired()) {
        m_daemon.waitForReadyRead(100);
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    m_daemon.kill();
    m_daemon.waitForFinished(kDeadlineMs);
}

}  // namespace test_shell
