// The low-memory monitor against a private message bus of the test's own, standing in for the
// system bus: a second connection owns the monitor's service name and sends its warnings.
// The bus daemon is a child process of the test, ended by the test.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <functional>

#include "framework/low_memory_monitor.h"
#include "tests/framework/framework_fixture.h"
#include "tests/framework/test_application.h"

namespace {

using framework::LowMemoryMonitor;

// Processes events until `done` holds; the deadline only keeps a broken bus from hanging the
// test, nothing is measured.
bool ProcessUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return done();
}

// One bus for the whole process: a process connects to its system bus only once.
class PrivateBusTest : public framework_test::FrameworkTest {
  protected:
    static void SetUpTestSuite() {
        m_daemon = new QProcess();
        m_daemon->start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"),
                         QStringLiteral("--print-address=1")});
        if (!m_daemon->waitForStarted() || !ProcessUntil([] { return m_daemon->canReadLine(); })) {
            return;
        }
        const QString address = QString::fromUtf8(m_daemon->readLine()).trimmed();
        // Read when the system bus is first used, which is later than this in this process.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8().constData(), 1);
        m_sender = new QDBusConnection(
            QDBusConnection::connectToBus(address, QStringLiteral("low-memory-sender")));
        m_sender->registerService(QStringLiteral("org.freedesktop.LowMemoryMonitor"));
    }
    static void TearDownTestSuite() {
        delete m_sender;
        m_sender = nullptr;
        QDBusConnection::disconnectFromBus(QStringLiteral("low-memory-sender"));
        m_daemon->kill();
        m_daemon->waitForFinished();
        delete m_daemon;
        m_daemon = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(m_sender, nullptr) << "no private bus could be started";
        ASSERT_TRUE(m_sender->isConnected());
    }
    void Warn(uchar level) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/LowMemoryMonitor"),
            QStringLiteral("org.freedesktop.LowMemoryMonitor"), QStringLiteral("LowMemoryWarning"));
        signal << QVariant::fromValue(level);
        ASSERT_TRUE(m_sender->send(signal));
    }

    static inline QProcess* m_daemon = nullptr;
    static inline QDBusConnection* m_sender = nullptr;
};

TEST_F(PrivateBusTest, WarningsReachTheFrameAndEndTheApplication) {
    framework_test::TestWorld world;
    framework_test::TestApp app(world);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetMainWnd(), nullptr);

    // Level 0 says memory is fine again; the warning after it closes the frame. Both come over
    // one connection, in order, so once the frame is gone the first has been handled too.
    Warn(0);
    Warn(50);
    ASSERT_TRUE(ProcessUntil([&app] { return app.GetMainWnd() == nullptr; }));
    EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "hibernate"), 1);
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(PrivateBusTest, MonitorCallsBackOncePerWarning) {
    int warnings = 0;
    const LowMemoryMonitor monitor([&warnings] { ++warnings; });
    ASSERT_TRUE(monitor.IsConnected());
    // A second listener that counts every signal, whatever its level, tells when all have come.
    QAction counter;
    int delivered = 0;
    QObject::connect(&counter, &QAction::triggered, [&delivered] { ++delivered; });
    ASSERT_TRUE(QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.LowMemoryMonitor"),
        QStringLiteral("/org/freedesktop/LowMemoryMonitor"),
        QStringLiteral("org.freedesktop.LowMemoryMonitor"), QStringLiteral("LowMemoryWarning"),
        &counter, SLOT(trigger())));
    Warn(100);
    Warn(0);
    Warn(255);
    ASSERT_TRUE(ProcessUntil([&delivered] { return delivered == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings, 2);
}

}  // namespace
