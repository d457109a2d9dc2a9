// One window per user, with two real starts of the built program on the offscreen platform.
// Each case has its own session bus (a private daemon, or an address where none listens), its own
// private cache folder, runtime folder and settings folders, so no case reaches a window a person
// has open or another test's. What a window opened shows in its workspace: one placeholder per
// file entry.
//
// Every wait has a deadline only so that a broken program cannot hang the suite; nothing is
// measured.

#include <gtest/gtest.h>

#include <signal.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/shell/folder_names.h"
#include "tests/shell/low_memory_bus.h"
#include "tests/shell/private_bus.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

using test_shell::SortedNames;
using test_support::File;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

constexpr int kDeadlineMs = 30000;

const QStringList kFirstNames{"one.txt", "two.txt"};
const QStringList kSecondNames{"four.txt", "three.txt"};

// Waits until `folder` lists `names` or the run `program` has ended.
bool AwaitNames(const std::filesystem::path& folder, const QStringList& names, QProcess& program) {
    const QDeadlineTimer deadline(kDeadlineMs);
    while (SortedNames(folder) != names && !deadline.hasExpired()) {
        if (program.state() == QProcess::NotRunning) {
            return SortedNames(folder) == names;
        }
        program.waitForFinished(20);
    }
    return SortedNames(folder) == names;
}

// A run of the program, killed at the end of the case if it still runs.
class ProgramRun {
  public:
    ProgramRun(const QProcessEnvironment& environment, const std::filesystem::path& folder,
               const QStringList& arguments) {
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(QString::fromStdString(folder.string()));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(DUNMERE_UNZIP_BINARY), arguments);
        m_process.waitForStarted(kDeadlineMs);
    }
    ~ProgramRun() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kDeadlineMs);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    QProcess& Process() { return m_process; }
    bool Ends() { return m_process.waitForFinished(kDeadlineMs); }
    QString Output() { return QString::fromUtf8(m_process.readAll()); }

  private:
    QProcess m_process;
};

// The folders and archives of one case: a.zip in a/, b.zip in b/, the runs starting in run/.
class Setting {
  public:
    // Without a bus address, the session bus is one where none listens.
    explicit Setting(const QString& sessionBus = {}) {
        for (const char* folder : {"a", "b", "run", "registry", "documents", "runtime"}) {
            std::filesystem::create_directories(m_root / folder);
        }
        std::filesystem::permissions(m_root / "runtime", std::filesystem::perms::owner_all);
        test_support::WriteZip(m_root / "a", "a.zip",
                               ZipArchive{{File("one.txt", "1"), File("sub/two.txt", "22")}});
        test_support::WriteZip(m_root / "b", "b.zip",
                               ZipArchive{{File("three.txt", "3"), File("four.txt", "4")}});
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_environment.insert("DBUS_SESSION_BUS_ADDRESS",
                             sessionBus.isEmpty() ? NoBus() : sessionBus);
        // No low-memory monitor of the machine's ends a run half-way.
        m_environment.insert("DBUS_SYSTEM_BUS_ADDRESS", NoBus());
        m_environment.insert("XDG_RUNTIME_DIR", Host("runtime"));
        m_environment.insert("XDG_CACHE_HOME", Host("cache"));
        m_environment.insert("DUNMERE_REGISTRY_DIR", Host("registry"));
        m_environment.insert("DUNMERE_MY_DOCUMENTS", Host("documents"));
        m_environment.insert("DUNMERE_STORAGE_CARDS", "");
    }

    // An address of the case's own where no bus listens.
    QString NoBus() const { return "unix:path=" + Host("no-bus"); }
    QString Host(const std::string& name) const {
        return QString::fromStdString((m_root / name).string());
    }
    std::filesystem::path Path(const std::string& name) const { return m_root / name; }
    std::filesystem::path Cache() const { return m_root / "cache" / "dunmere-unzip"; }
    std::filesystem::path Workspace() const { return Cache() / "Temp"; }
    const QProcessEnvironment& Environment() const { return m_environment; }

  private:
    test_support::TempDir m_root;
    QProcessEnvironment m_environment;
};

// The first window opens a.zip; a second start hands over its archive, which the first opens in
// its workspace, and ends with 0 without a workspace of its own.
struct SecondStartHandsOverRow {
    std::string name;
    QString folder;
    QString argument;
    QStringList opened;
};

std::vector<SecondStartHandsOverRow> SecondStartHandsOverRows() {
    std::vector<SecondStartHandsOverRow> rows;
    rows.push_back({"absolute_path", "run", "B", kSecondNames});
    // Against the second start's folder, which is not the first's.
    rows.push_back({"relative_path", "b", "b.zip", kSecondNames});
    rows.push_back({"no_archive", "run", QString(), kFirstNames});
    return rows;
}

class SecondStartTest : public testing::TestWithParam<SecondStartHandsOverRow> {};

TEST_P(SecondStartTest, HandsOverItsArchive) {
    const SecondStartHandsOverRow& row = GetParam();
    const test_shell::PrivateBus bus;
    ASSERT_TRUE(bus.IsReady()) << "no private message bus could be started";
    const Setting setting(bus.Address());

    ProgramRun first(setting.Environment(), setting.Path("run"), {setting.Host("a/a.zip")});
    ASSERT_TRUE(AwaitNames(setting.Workspace(), kFirstNames, first.Process()))
        << qPrintable(first.Output());

    QStringList arguments;
    if (row.argument == "B") {
        arguments << setting.Host("b/b.zip");
    } else if (!row.argument.isEmpty()) {
        arguments << row.argument;
    }
    ProgramRun second(setting.Environment(), setting.Path(row.folder.toStdString()), arguments);
    ASSERT_TRUE(second.Ends()) << "the second start did not end";
    const QString secondOutput = second.Output();
    ASSERT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    ASSERT_TRUE(second.Process().exitCode() == 0) << qPrintable(secondOutput);

    ASSERT_TRUE(AwaitNames(setting.Workspace(), row.opened, first.Process()))
        << qPrintable(SortedNames(setting.Workspace()).join(' ') + "\n" + first.Output());
    ASSERT_TRUE(first.Process().state() == QProcess::Running) << qPrintable(first.Output());
    // The second start made no workspace: only the first's and its claim are there.
    ASSERT_EQ(SortedNames(setting.Cache()), (QStringList{"Temp", "Temp.lock"}));
}

INSTANTIATE_TEST_SUITE_P(Arguments, SecondStartTest, testing::ValuesIn(SecondStartHandsOverRows()),
                         test_support::RowName());

// With no session bus to reach, the second start cannot hand over: it works in a folder of its
// own, removed when it ends, and the first's placeholders stay.
TEST(WindowClaim, WithoutABusEachWorksInItsOwnFolder) {
    const Setting setting;

    ProgramRun first(setting.Environment(), setting.Path("run"), {setting.Host("a/a.zip")});
    ASSERT_TRUE(AwaitNames(setting.Workspace(), kFirstNames, first.Process()))
        << qPrintable(first.Output());

    // Only the second hears this bus's low-memory warning, which ends it cleanly.
    const test_shell::LowMemoryBus lowMemory;
    ASSERT_TRUE(lowMemory.IsReady()) << "no private message bus could be started";
    QProcessEnvironment environment = setting.Environment();
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", lowMemory.Address());
    ProgramRun second(environment, setting.Path("run"), {setting.Host("b/b.zip")});
    const std::filesystem::path own =
        setting.Cache() / ("Temp-" + std::to_string(second.Process().processId()));
    ASSERT_TRUE(AwaitNames(own, kSecondNames, second.Process())) << qPrintable(second.Output());
    ASSERT_EQ(SortedNames(setting.Workspace()), kFirstNames);

    // Its own folder goes with it; the first's stays as it was.
    ASSERT_TRUE(lowMemory.EndRun(second.Process())) << "the second start did not end";
    ASSERT_TRUE(second.Process().exitCode() == 0) << qPrintable(second.Output());
    ASSERT_EQ(SortedNames(setting.Cache()), (QStringList{"Temp", "Temp.lock"}));
    ASSERT_EQ(SortedNames(setting.Workspace()), kFirstNames);
    ASSERT_TRUE(first.Process().state() == QProcess::Running) << qPrintable(first.Output());
}

// A window killed outright leaves no claim behind: the next start is the first again, in the
// workspace itself.
TEST(WindowClaim, DeadWindowDoesNotBlock) {
    const test_shell::PrivateBus bus;
    ASSERT_TRUE(bus.IsReady()) << "no private message bus could be started";
    const Setting setting(bus.Address());
    {
        ProgramRun killed(setting.Environment(), setting.Path("run"), {setting.Host("a/a.zip")});
        ASSERT_TRUE(AwaitNames(setting.Workspace(), kFirstNames, killed.Process()))
            << qPrintable(killed.Output());
        ::kill(static_cast<pid_t>(killed.Process().processId()), SIGKILL);
        ASSERT_TRUE(killed.Ends());
    }

    ProgramRun next(setting.Environment(), setting.Path("run"), {setting.Host("b/b.zip")});
    ASSERT_TRUE(AwaitNames(setting.Workspace(), kSecondNames, next.Process()))
        << qPrintable(next.Output());
    ASSERT_TRUE(next.Process().state() == QProcess::Running) << qPrintable(next.Output());
    ASSERT_EQ(SortedNames(setting.Cache()), (QStringList{"Temp", "Temp.lock"}));
}

// The driver builds the application without the program's start-up: with a window running on the
// same session bus, its own start opens its archive itself and hands nothing over. It has a cache
// folder of its own, so that only a hand-over could change the window's workspace.
TEST(WindowClaim, DriverKeepsItsWork) {
    const test_shell::PrivateBus bus;
    ASSERT_TRUE(bus.IsReady()) << "no private message bus could be started";
    const Setting setting(bus.Address());
    ProgramRun window(setting.Environment(), setting.Path("run"), {setting.Host("a/a.zip")});
    ASSERT_TRUE(AwaitNames(setting.Workspace(), kFirstNames, window.Process()))
        << qPrintable(window.Output());

    QProcessEnvironment environment = setting.Environment();
    environment.insert("XDG_CACHE_HOME", setting.Host("driver-cache"));
    QProcess driver;
    driver.setProcessEnvironment(environment);
    driver.setWorkingDirectory(setting.Host("run"));
    driver.start(QStringLiteral(DUNMERE_DRIVE_BINARY), {QStringLiteral("-")});
    ASSERT_TRUE(driver.waitForStarted(kDeadlineMs)) << qPrintable(driver.errorString());
    driver.write(("start " + setting.Host("b/b.zip") + "\ndump list\nexit\n").toUtf8());
    driver.closeWriteChannel();
    ASSERT_TRUE(driver.waitForFinished(kDeadlineMs)) << "the driver did not end";
    const QString transcript = QString::fromUtf8(driver.readAllStandardOutput());
    ASSERT_TRUE(driver.exitCode() == 0) << qPrintable(transcript + driver.readAllStandardError());
    // The driver's own window lists b.zip.
    ASSERT_TRUE(transcript.contains("row\tfour.txt\t") && transcript.contains("row\tthree.txt\t") &&
                transcript.contains("rows\t2\n"))
        << qPrintable(transcript);

    ASSERT_EQ(SortedNames(setting.Workspace()), kFirstNames);
    ASSERT_TRUE(window.Process().state() == QProcess::Running) << qPrintable(window.Output());
}

}  // namespace
