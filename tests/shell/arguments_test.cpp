// The program's command line and the archives handed to its window: --help and --version print
// and end the run, a bad option ends it with a message, the first archive named opens once the
// window has painted and the others are named as ignored, a path that names no file is said on
// standard error besides the open flow's own boxes, and a dropped archive goes the same way.

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/text_utf.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/shell/captured_output.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"

using test_shell::CapturedOutput;
using test_support::File;
using test_support::ProgramSession;
using test_support::Q;
using test_support::ToQStringList;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

// Upper bound for the waits below. They return as soon as their condition holds, so a passing run
// never spends these ten seconds.
constexpr int kOpenDeadlineMs = 10000;

// The listing of "first.zip" as name, date and size. The archive is written with two.txt first, so
// this order also shows that the list is sorted, and "22" gives the 2b.
const QStringList kFirstRows{"one.txt|02/04/15|1b", "two.txt|02/04/15|2b"};
// The boxes an open that finds no file shows, in this order. A folder given as the archive is
// expected to bring up the same three.
const QStringList kMissingBoxes{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10",
                                "Unzip|File open failure!|30"};

// The session's archives and folders by the names the rows use: "first.zip" and "second.zip"
// exist, "absent.zip" does not, "folder" is a folder.
std::filesystem::path Prepare(ProgramSession& session, const QString& name) {
    // Calling this again with the same name writes the archive again under that name, which the
    // archive tests rely on when they prepare the opened one a second time.
    if (name == "first.zip") {
        return session.WriteArchive("first.zip",
                                    ZipArchive{{File("two.txt", "22"), File("one.txt", "1")}});
    }
    if (name == "second.zip") {
        return session.WriteArchive("second.zip", ZipArchive{{File("other.txt", "3")}});
    }
    // Falls through to the return below, which gives the folder's path. A second call is harmless
    // because create_directories accepts a folder that exists.
    if (name == "folder") {
        std::filesystem::create_directories(session.Root() / "folder");
    }
    // Any other name, such as "absent.zip", yields a path with nothing created behind it.
    return session.Root() / name.toStdString();
}

// The main window has been painted: seen by the open flow's first box.
class PaintSeen final : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application, the filter sees events for objects of all kinds, so the
        // widget test has to come before the cast. A child's paint counts too, since window()
        // leads to its top-level window, while a dialog's own paint does not.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window()) != nullptr) {
            painted = true;
        }
        // False passes the event on. True would swallow it, and the widgets would not be painted.
        return false;
    }
};

// Whether `complained` holds `expected` ("@" standing for the session folder); with nothing
// expected, whether it holds no line of the program's.
bool SaysOnStandardError(const QString& complained, const QString& expected,
                         const std::filesystem::path& root) {
    // Lines from elsewhere, such as a library's warnings, are tolerated here, so a row with no
    // expected error fails only on text that carries the program's name.
    if (expected.isEmpty()) {
        return !complained.contains("dunmere-unzip");
    }
    // A fragment is enough, so rows may leave out the start of a line. replace() changes its
    // string in place, hence the copy. With the root /tmp/s, "@/absent.zip" is looked for as
    // "/tmp/s/absent.zip".
    return complained.contains(QString(expected).replace("@", QString::fromStdString(root)));
}

class BoxRecorder final : public framework::testing::ScriptedModalHost::Observer {
  public:
    explicit BoxRecorder(const PaintSeen& paint) : m_paint(paint) {}
    void OnMessageBox(std::u16string_view, std::u16string_view, unsigned) override {
        // The count is compared before it is raised, so the paint flag is sampled at the first box
        // (0) and later boxes (1, 2) just add to the count.
        if (boxes++ == 0) {
            paintedBeforeFirstBox = m_paint.painted;
        }
    }
    void OnFileDialog(const framework::FileDialogRequest&) override {}
    void OnDialogInitialised(const framework::CDialog&) override {}
    void OnDialogClosed(const framework::CDialog&, int) override {}
    void OnPopupMenu(const std::vector<std::u16string>&,
                     const std::optional<std::u16string>&) override {}

    int boxes = 0;
    bool paintedBeforeFirstBox = false;

  private:
    // Held by reference and read when a box appears, so the filter object has to outlive the
    // recorder.
    const PaintSeen& m_paint;
};

struct EndsTheRunRow {
    std::string name;
    QStringList arguments;
    int exitCode;
    // Ending in a newline, this is the whole of standard output; otherwise it is a fragment to be
    // found there, and empty means that nothing may be printed.
    QString output;
    QString errors;
};

std::vector<EndsTheRunRow> EndsTheRunRows() {
    std::vector<EndsTheRunRow> rows;
    rows.push_back({"help", QStringList{"--help"}, 0, "Usage:", ""});
    rows.push_back({"h", QStringList{"-h"}, 0, "--version", ""});
    rows.push_back({"help_all", QStringList{"--help-all"}, 0, "Usage:", ""});
    // The test does not create this archive, yet no complaint is expected: help ends the run
    // before the name is looked at.
    rows.push_back({"help_with_an_archive", QStringList{"first.zip", "--help"}, 0, "Usage:", ""});
    // The literals around DUNMERE_VERSION are joined at compile time, so the macro has to be a
    // string literal. The closing newline makes the comparison exact.
    rows.push_back(
        {"version", QStringList{"--version"}, 0, "dunmere-unzip " DUNMERE_VERSION "\n", ""});
    rows.push_back({"unknown_option", QStringList{"--bogus"}, 1, "",
                    "dunmere-unzip: Unknown option 'bogus'."});
    return rows;
}

class EndingArgumentsTest : public testing::TestWithParam<EndsTheRunRow> {};

TEST_P(EndingArgumentsTest, EndTheRun) {
    const EndsTheRunRow& row = GetParam();
    ProgramSession session;
    std::vector<std::u16string> words;
    for (const QString& argument : row.arguments) {
        words.push_back(argument.toStdU16String());
    }
    // Both captures have to be in place before Start, because the printing happens inside it.
    CapturedOutput out(stdout);
    CapturedOutput err(stderr);
    const bool started = session.Start(words);
    const QString printed = QString::fromStdString(out.Text());
    const QString complained = QString::fromStdString(err.Text());

    // False is the expected result for the option rows, the successful --help included. What tells
    // success from failure is the exit code read from ExitInstance below.
    ASSERT_FALSE(started);
    ASSERT_FALSE(session.HasWindow());
    ASSERT_EQ(session.App().ExitInstance(), row.exitCode);
    if (row.output.endsWith('\n')) {
        ASSERT_EQ(printed, row.output);
    } else {
        // Emptiness needs its own branch, since every string contains the empty string and
        // contains() would let any output pass.
        ASSERT_TRUE(row.output.isEmpty() ? printed.isEmpty() : printed.contains(row.output))
            << qPrintable(printed);
    }
    ASSERT_TRUE(SaysOnStandardError(complained, row.errors, session.Root()))
        << qPrintable(complained);
}

INSTANTIATE_TEST_SUITE_P(Arguments, EndingArgumentsTest, testing::ValuesIn(EndsTheRunRows()),
                         test_support::RowName());

struct ArchivesRow {
    std::string name;
    QStringList arguments;
    // The name whose path the view holds afterwards, even when that file could not be opened.
    QString opened;
    QStringList rows;
    QStringList boxes;
    QString errors;
};

std::vector<ArchivesRow> ArchivesRows() {
    std::vector<ArchivesRow> rows;
    rows.push_back(
        {"one_archive", QStringList{"first.zip"}, "first.zip", kFirstRows, QStringList{}, ""});
    rows.push_back({"two_archives", QStringList{"first.zip", "second.zip"}, "first.zip", kFirstRows,
                    QStringList{},
                    "one archive opens at a time; opening @/first.zip, "
                    "ignoring @/second.zip\n"});
    // The first name is taken even though it is missing; the program does not fall back to
    // "first.zip". The expected text runs across a line end, so it also fixes that the complaint
    // about the missing file comes directly after the notice of the ignored ones.
    rows.push_back(
        {"three_archives_the_first_missing", QStringList{"absent.zip", "first.zip", "second.zip"},
         "absent.zip", QStringList{}, kMissingBoxes,
         "ignoring @/first.zip @/second.zip\ndunmere-unzip: @/absent.zip: no such file\n"});
    rows.push_back({"missing_archive", QStringList{"absent.zip"}, "absent.zip", QStringList{},
                    kMissingBoxes, "dunmere-unzip: @/absent.zip: no such file\n"});
    // The boxes are those of a missing file, so standard error is where the two cases can be told
    // apart.
    rows.push_back({"a_folder", QStringList{"folder"}, "folder", QStringList{}, kMissingBoxes,
                    "dunmere-unzip: @/folder: is a folder, not a file\n"});
    return rows;
}

class ArchiveArgumentTest : public testing::TestWithParam<ArchivesRow> {};

TEST_P(ArchiveArgumentTest, OpensTheArchiveOrSaysWhy) {
    const ArchivesRow& row = GetParam();
    ProgramSession session;
    std::vector<std::u16string> words;
    for (const QString& name : row.arguments) {
        // Creates what the row needs on disk before the program starts, then hands over the full
        // path as UTF-16.
        words.push_back(platform::HostBytesToUtf16(Prepare(session, name).string()));
    }
    const std::filesystem::path openedPath = Prepare(session, row.opened);

    CapturedOutput err(stderr);
    ASSERT_TRUE(session.Start(words));
    // Start only leaves the archive pending. This wait runs the event loop in which the open takes
    // place, so rows, boxes and complaints can be checked after it and not before.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !session.App().HasPendingArchive(); }, kOpenDeadlineMs));
    const QString complained = QString::fromStdString(err.Text());

    ASSERT_EQ(ToQStringList(session.Rows()), row.rows);
    ASSERT_EQ(ToQStringList(session.MessageBoxes()), row.boxes);
    // The view keeps the path in its device form, so the host path is converted before the
    // comparison.
    ASSERT_EQ(Q(session.View()->GetZipPath()), Q(session.DevicePath(openedPath)));
    ASSERT_TRUE(SaysOnStandardError(complained, row.errors, session.Root()))
        << qPrintable(complained);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ArchiveArgumentTest, testing::ValuesIn(ArchivesRows()),
                         test_support::RowName());

TEST(Arguments, ArchiveOpensAfterTheFirstPaint) {
    ProgramSession session;
    PaintSeen paint;
    BoxRecorder recorder(paint);
    // Observer and event filter are both set before Start, so that neither an early box nor the
    // first paint can be missed.
    session.Host().SetObserver(&recorder);
    qApp->installEventFilter(&paint);
    // A missing archive is used because its open is sure to show boxes, and the first of them is
    // the moment at which the paint flag is sampled.
    const std::filesystem::path missing = Prepare(session, "absent.zip");

    ASSERT_TRUE(session.Start({platform::HostBytesToUtf16(missing.string())}));
    // The window is there before anything of the archive: the open waits in the event loop.
    ASSERT_TRUE(session.Frame()->IsWindowVisible());
    ASSERT_TRUE(session.App().HasPendingArchive());
    ASSERT_EQ(recorder.boxes, 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !session.App().HasPendingArchive(); }, kOpenDeadlineMs));
    qApp->removeEventFilter(&paint);
    // The recorder is declared after the session and so destroyed before it; the host must not
    // keep a pointer to it while the session is torn down.
    session.Host().SetObserver(nullptr);

    ASSERT_EQ(recorder.boxes, 3);
    ASSERT_TRUE(recorder.paintedBeforeFirstBox);
}

struct DroppedArchivesOpenAsTheCommandLineRow {
    std::string name;
    QStringList dropped;
    QStringList rows;
    QString errors;
};

std::vector<DroppedArchivesOpenAsTheCommandLineRow> DroppedArchivesOpenAsTheCommandLineRows() {
    std::vector<DroppedArchivesOpenAsTheCommandLineRow> rows;
    rows.push_back({"one_archive", QStringList{"first.zip"}, kFirstRows, ""});
    rows.push_back({"two_archives", QStringList{"first.zip", "second.zip"}, kFirstRows,
                    "opening @/first.zip, ignoring @/second.zip\n"});
    return rows;
}

class DroppedArchiveTest : public testing::TestWithParam<DroppedArchivesOpenAsTheCommandLineRow> {};

TEST_P(DroppedArchiveTest, OpensAsTheCommandLine) {
    const DroppedArchivesOpenAsTheCommandLineRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    QList<QUrl> urls;
    for (const QString& name : row.dropped) {
        // Dropped files arrive as file URLs, which is the form fromLocalFile gives these paths.
        urls << QUrl::fromLocalFile(QString::fromStdString(Prepare(session, name).string()));
    }
    // The drag events keep a pointer to this data and do not own it, so it has to live until both
    // have been delivered.
    QMimeData data;
    data.setUrls(urls);
    QMainWindow* window = session.Frame()->Widget();
    const QPoint middle = window->rect().center();

    CapturedOutput err(stderr);
    // Qt delivers a drop to a widget that accepted the drag's enter event, so the enter is sent
    // first and must be accepted. sendEvent runs the handlers before it returns and does not
    // delete the event, so one on the stack can be checked right after.
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    ASSERT_TRUE(drop.isAccepted());
    // Like the command line's, the open runs from the event loop, not inside the drop.
    ASSERT_TRUE(session.App().HasPendingArchive());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !session.App().HasPendingArchive(); }, kOpenDeadlineMs));
    const QString complained = QString::fromStdString(err.Text());

    ASSERT_EQ(ToQStringList(session.Rows()), row.rows);
    // The newest recent slot holds the first dropped archive, which also shows that an ignored
    // second one did not get into that place.
    ASSERT_EQ(Q(session.View()->GetRecentSlot(0)),
              Q(session.DevicePath(session.Root() / "first.zip")));
    ASSERT_TRUE(SaysOnStandardError(complained, row.errors, session.Root()))
        << qPrintable(complained);
}

INSTANTIATE_TEST_SUITE_P(Drops, DroppedArchiveTest,
                         testing::ValuesIn(DroppedArchivesOpenAsTheCommandLineRows()),
                         test_support::RowName());

TEST(Arguments, DropOfNoLocalFileIsRefused) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    QMimeData data;
    // A web address has no local path, so the window has nothing it could open. No drop is sent,
    // because the refusal of the enter event already settles the matter.
    data.setUrls({QUrl("https://example.org/a.zip")});
    QMainWindow* window = session.Frame()->Widget();
    QDragEnterEvent enter(window->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    ASSERT_FALSE(enter.isAccepted());
    ASSERT_FALSE(session.App().HasPendingArchive());
}

}  // namespace

// An open long enough for its progress window runs the event loop from the window's updates:
// there the handed archive is no longer pending, yet the list is not filled. Whoever waits for
// the open (the start-up benchmark) must see it as still opening until the rows are all there.
class OpeningSeen final : public framework::testing::ScriptedModalHost::Observer {
  public:
    explicit OpeningSeen(ProgramSession& session) : m_session(session) {}
    void OnMessageBox(std::u16string_view, std::u16string_view, unsigned) override {}
    void OnFileDialog(const framework::FileDialogRequest&) override {}
    void OnDialogInitialised(const framework::CDialog&) override {}
    void OnDialogClosed(const framework::CDialog&, int) override {}
    void OnPopupMenu(const std::vector<std::u16string>&,
                     const std::optional<std::u16string>&) override {}
    void OnProgressWindow(std::u16string_view) override {
        ++windows;
        // Once false, this stays false, so a single progress window seen with neither state set
        // fails the test, whatever the later ones find.
        pendingOrOpening = pendingOrOpening && (m_session.App().HasPendingArchive() ||
                                                m_session.App().IsOpeningHandedArchive());
    }

    int windows = 0;
    bool pendingOrOpening = true;

  private:
    ProgramSession& m_session;
};

TEST(Arguments, ArchiveIsOpeningUntilItsRowsAreListed) {
    ProgramSession session;
    std::vector<test_support::ZipEntry> entries;
    // Enough entries for the walk and the placeholders to report their progress.
    constexpr int kEntries = 4100;
    for (int i = 0; i < kEntries; ++i) {
        // Padding to four digits gives file0000.txt to file4099.txt, all distinct. The contents
        // are empty because the number of entries is what makes the open long.
        entries.push_back(File(QString("file%1.txt").arg(i, 4, 10, QChar('0')).toStdString(), ""));
    }
    const std::filesystem::path zip = session.WriteArchive("many.zip", ZipArchive{entries});
    OpeningSeen seen(session);
    session.Host().SetObserver(&seen);

    ASSERT_TRUE(session.Start({platform::HostBytesToUtf16(zip.string())}));
    // The open has not run yet, which leaves time to replace the clock: the view exists only after
    // Start, and the open has to find the new clock in place.
    ASSERT_TRUE(session.App().HasPendingArchive());
    // Every reading of the clock is a second later, so the progress window shows at once.
    session.View()->SetProgressClock([tick = std::make_shared<std::chrono::seconds>(0)] {
        *tick += std::chrono::seconds(1);
        return std::chrono::steady_clock::time_point(*tick);
    });
    // Both states have to be waited for. The pending one ends when the open begins, well before
    // the rows are listed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !session.App().HasPendingArchive() && !session.App().IsOpeningHandedArchive();
        },
        kOpenDeadlineMs));
    session.Host().SetObserver(nullptr);

    EXPECT_EQ(session.View()->GetListCtrl().GetItemCount(), kEntries);
    // Without at least one progress window the flag below would still have its initial true and
    // prove nothing.
    EXPECT_GT(seen.windows, 0);
    EXPECT_TRUE(seen.pendingOrOpening);
}
