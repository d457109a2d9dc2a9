#include "framework/low_memory_monitor.h"

#include <QDBusConnection>

namespace framework {
namespace {

const QString kService = QStringLiteral("org.freedesktop.LowMemoryMonitor");
const QString kPath = QStringLiteral("/org/freedesktop/LowMemoryMonitor");
const QString kInterface = QStringLiteral("org.freedesktop.LowMemoryMonitor");
const QString kSignal = QStringLiteral("LowMemoryWarning");

}  // namespace

LowMemoryMonitor::LowMemoryMonitor(std::function<void()> onWarning, QObject* parent)
    : QObject(parent), m_onWarning(std::move(onWarning)) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return;  // no system bus here: nothing will ever warn
    }
    m_connected =
        bus.connect(kService, kPath, kInterface, kSignal, this, SLOT(OnLowMemoryWarning(uchar)));
}

void LowMemoryMonitor::OnLowMemoryWarning(uchar level) {
    // Level 0 says memory is fine again; any other level is a request to give memory back.
    if (level != 0 && m_onWarning) {
        m_onWarning();
    }
}

}  // namespace framework
