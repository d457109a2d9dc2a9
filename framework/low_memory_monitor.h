#pragma once

// Listens to the desktop's low-memory monitor (the org.freedesktop.LowMemoryMonitor service on
// the system bus) and runs a callback on each LowMemoryWarning. Where no system bus is reachable
// it stays silent.

#include <QObject>
#include <functional>

namespace framework {

class LowMemoryMonitor : public QObject {
    Q_OBJECT
  public:
    explicit LowMemoryMonitor(std::function<void()> onWarning, QObject* parent = nullptr);
    // True when the monitor's signal is connected.
    bool IsConnected() const { return m_connected; }

  private slots:
    void OnLowMemoryWarning(uchar level);

  private:
    std::function<void()> m_onWarning;
    bool m_connected = false;
};

}  // namespace framework
