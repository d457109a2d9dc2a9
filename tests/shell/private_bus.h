#pragma once

// A message bus daemon of the test's own, so that a program run as a child process talks to no
// bus of the machine's and to no other test's. It ends with the object.

#include <QProcess>
#include <QString>

namespace test_shell {

class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // True once the daemon runs and has said its address.
    bool IsReady() const { return !m_address.isEmpty(); }
    // What DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS take to reach it.
    const QString& Address() const { return m_address; }

  private:
    QProcess m_daemon;
    QString m_address;
};

}  // namespace test_shell
