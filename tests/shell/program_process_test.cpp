// The built program as a person starts it: Qt's own options may come before the archive's path on
// the command line. Each run is a child process with its own copy of the binary, its own
// workspace (the private cache folder is the test's), its own settings folders and a private
// message bus standing in for the system and session buses; a low-memory warning on that bus ends
// it. The archive opened when its placeholders are in the workspace after the clean exit.
//
// Every wait has a deadline only so that a broken program cannot hang the suite; nothing is
// measured.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/shell/folder_names.h"
#include "tests/shell/low_memory_bus.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

using test_shell::LowMemoryBus;
using test_shell::SortedNames;
using test_support::File;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

constexpr int kDeadlineMs = 30000;

// `display` false: a console with no window system at all (no X or Wayland display, no
// platform chosen), where a Qt application could not start.
struct PrintsAndEndsRow {
    std::string name;
    QString option;
    QString printed;
    bool display;
};

std::vector<PrintsAndEndsRow> PrintsAndEndsRows() {
    std::vector<PrintsAndEndsRow> rows;
    rows.push_back({"help", "--help", "Usage: ", true});
    rows.push_back({"version", "--version", "dunmere-unzip 1.", true});
    rows.push_back({"help_without_a_display", "--help", "Usage: ", false});
    rows.push_back({"short_help_without_a_display", "-h", "--version", false});
    rows.push_back({"version_without_a_display", "--version", "dunmere-unzip 1.", false});
    return rows;
}

class InformationOptionTest : public testing::TestWithParam<PrintsAndEndsRow> {};

TEST_P(InformationOptionTest, PrintsAndEnds) {
    const PrintsAndEndsRow& row = GetParam();
    const test_support::TempDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (GetParam().display) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(name);
        }
    }
    environment.insert("DUNMERE_REGISTRY_DIR", QString::fromStdString(root.Path().string()));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(DUNMERE_UNZIP_BINARY), {row.option});
    // No window: the program ends by itself.
    ASSERT_TRUE(run.waitForFinished(kDeadlineMs)) << "the program did not end";
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0);
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    ASSERT_TRUE(output.contains(row.printed)) << qPrintable(output);
}

INSTANTIATE_TEST_SUITE_P(Options, InformationOptionTest, testing::ValuesIn(PrintsAndEndsRows()),
                         test_support::RowName());

struct QtOptionsBeforeTheArchiveRow {
    std::string name;
    QStringList options;
};

std::vector<QtOptionsBeforeTheArchiveRow> QtOptionsBeforeTheArchiveRows() {
    std::vector<QtOptionsBeforeTheArchiveRow> rows;
    // With no option the platform comes from the environment, as it does for a desktop start.
    rows.push_back({"archive_alone", QStringList{}});
    rows.push_back({"platform_option", QStringList{"-platform", "offscreen"}});
    rows.push_back({"two_Qt_options", QStringList{"-platform", "offscreen", "-reverse"}});
    return rows;
}

class QtOptionTest : public testing::TestWithParam<QtOptionsBeforeTheArchiveRow> {};

TEST_P(QtOptionTest, IsTakenBeforeTheArchive) {
    const QtOptionsBeforeTheArchiveRow& row = GetParam();
    const LowMemoryBus bus;
    ASSERT_TRUE(bus.IsReady()) << "no private message bus could be started";

    const test_support::TempDir root;
    const std::filesystem::path program = root / "program";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(root / "registry");
    std::filesystem::create_directories(root / "documents");
    std::filesystem::copy_file(DUNMERE_UNZIP_BINARY, program / "dunmere-unzip");
    const std::filesystem::path archive =
        test_support::WriteZip(root.Path(), "two files.zip",
                               ZipArchive{{File("one.txt", "1"), File("sub/two.txt", "22")}});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (row.options.contains("-platform")) {
        environment.remove("QT_QPA_PLATFORM");
    } else {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.Address());
    // The one window per user is claimed on the session bus: the private one, so that the run
    // never hands its archive to a window open elsewhere.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    environment.insert("DUNMERE_REGISTRY_DIR",
                       QString::fromStdString((root / "registry").string()));
    environment.insert("DUNMERE_MY_DOCUMENTS",
                       QString::fromStdString((root / "documents").string()));
    environment.insert("DUNMERE_STORAGE_CARDS", "");
    environment.insert("XDG_CACHE_HOME", QString::fromStdString((root / "cache").string()));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QString::fromStdString((program / "dunmere-unzip").string()),
              row.options + QStringList{QString::fromStdString(archive.string())});
    ASSERT_TRUE(run.waitForStarted(kDeadlineMs)) << qPrintable(run.errorString());

    // The archive opens once the window has painted; the warning that ends the run waits for its
    // placeholders. The program hears the bus only once its window exists; until then a warning
    // is lost, so one goes out until the program has ended.
    const QDeadlineTimer deadline(kDeadlineMs);
    while (SortedNames(root / "cache" / "dunmere-unzip" / "Temp").size() < 2 &&
           run.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        run.waitForFinished(20);
    }
    if (!bus.EndRun(run)) {
        run.kill();
        run.waitForFinished(kDeadlineMs);
        FAIL() << qPrintable("the program did not end: " + QString::fromUtf8(run.readAll()));
    }
    const QString output = QString::fromUtf8(run.readAll());

    ASSERT_TRUE(run.exitStatus() == QProcess::NormalExit) << qPrintable(output);
    ASSERT_EQ(run.exitCode(), 0);
    // One placeholder per file entry, by base name: the archive was opened and listed.
    ASSERT_EQ(SortedNames(root / "cache" / "dunmere-unzip" / "Temp"),
              (QStringList{"one.txt", "two.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Options, QtOptionTest, testing::ValuesIn(QtOptionsBeforeTheArchiveRows()),
                         test_support::RowName());

}  // namespace
