// The program's command line and the archives handed to its window: --help and --version print
// and end the run, a bad option ends it with a message, the first archive named opens once the
// window has painted and the others are named as ignored, a path that names no file is said on
// standard error besides the open flow's own boxes, and a dropped archive goes the same way.

#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <string>

#include "platform/text_utf.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/shell/captured_output.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/qt_compare.h"
#include "tests/view/support/zip_entries.h"
#include "view/dunmere_unzip_view.h"

using test_shell::CapturedOutput;
using test_support::ZipArchive;
using test_view::File;
using test_view::ProgramSession;
using test_view::Q;
using test_view::ToQStringList;

namespace {

constexpr int kOpenDeadlineMs = 10000;

const QStringList kFirstRows{"one.txt|02/04/15|1b", "two.txt|02/04/15|2b"};
const QStringList kMissingBoxes{"r1ivuva|Error opening ZIP file|10", "Unzip|Unzip error|10",
                                "Unzip|File open failure!|30"};

// The session's archives and folders by the names the rows use: "first.zip" and "second.zip"
// exist, "absent.zip" does not, "folder" is a folder.
std::filesystem::path Prepare(ProgramSession& session, const QString& name) {
    if (name == "first.zip") {
        return session.WriteArchive("first.zip",
                                    ZipArchive{{File("two.txt", "22"), File("one.txt", "1")}});
    }
    if (name == "second.zip") {
        return session.WriteArchive("second.zip", ZipArchive{{File("other.txt", "3")}});
    }
    if (name == "folder") {
        std::filesystem::create_directories(session.Root() / "folder");
    }
    return session.Root() / name.toStdString();
}

// The main window has been painted: seen by the open flow's first box.
class PaintSeen final : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window()) != nullptr) {
            painted = true;
        }
        return false;
    }
};

// Whether `complained` holds `expected` ("@" standing for the session folder); with nothing
// expected, whether it holds no line of the program's.
bool SaysOnStandardError(const QString& complained, const QString& expected,
                         const std::filesystem::path& root) {
    if (expected.isEmpty()) {
        return !complained.contains("dunmere-unzip");
    }
    return complained.contains(QString(expected).replace("@", QString::fromStdString(root)));
}

class BoxRecorder final : public framework::testing::ScriptedModalHost::Observer {
  public:
    explicit BoxRecorder(const PaintSeen& paint) : m_paint(paint) {}
    void OnMessageBox(std::u16string_view, std::u16string_view, unsigned) override {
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
    const PaintSeen& m_paint;
};

}  // namespace

class ArgumentsTest : public QObject {
    Q_OBJECT

  private slots:
    void endsTheRun_data();
    void endsTheRun();
    void archives_data();
    void archives();
    void archiveOpensAfterTheFirstPaint();
    void droppedArchivesOpenAsTheCommandLine_data();
    void droppedArchivesOpenAsTheCommandLine();
    void dropOfNoLocalFileIsRefused();
};

void ArgumentsTest::endsTheRun_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage:"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "--version"
                        << "";
    QTest::newRow("--help-all") << QStringList{"--help-all"} << 0 << "Usage:"
                                << "";
    QTest::newRow("help with an archive") << QStringList{"first.zip", "--help"} << 0 << "Usage:"
                                          << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << "dunmere-unzip " DUNMERE_VERSION "\n"
                               << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 1 << ""
                                    << "dunmere-unzip: Unknown option 'bogus'.";
}

void ArgumentsTest::endsTheRun() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    ProgramSession session;
    std::vector<std::u16string> words;
    for (const QString& argument : arguments) {
        words.push_back(argument.toStdU16String());
    }
    CapturedOutput out(stdout);
    CapturedOutput err(stderr);
    const bool started = session.Start(words);
    const QString printed = QString::fromStdString(out.Text());
    const QString complained = QString::fromStdString(err.Text());

    QVERIFY(!started);
    QVERIFY(!session.HasWindow());
    QCOMPARE(session.App().ExitInstance(), exitCode);
    if (output.endsWith('\n')) {
        QCOMPARE(printed, output);
    } else {
        QVERIFY2(output.isEmpty() ? printed.isEmpty() : printed.contains(output),
                 qPrintable(printed));
    }
    QVERIFY2(SaysOnStandardError(complained, errors, session.Root()), qPrintable(complained));
}

void ArgumentsTest::archives_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("errors");
    QTest::newRow("one archive") << QStringList{"first.zip"} << "first.zip" << kFirstRows
                                 << QStringList{} << "";
    QTest::newRow("two archives") << QStringList{"first.zip", "second.zip"} << "first.zip"
                                  << kFirstRows << QStringList{}
                                  << "one archive opens at a time; opening @/first.zip, "
                                     "ignoring @/second.zip\n";
    QTest::newRow("three archives, the first missing")
        << QStringList{"absent.zip", "first.zip", "second.zip"} << "absent.zip" << QStringList{}
        << kMissingBoxes
        << "ignoring @/first.zip @/second.zip\ndunmere-unzip: @/absent.zip: no such file\n";
    QTest::newRow("missing archive")
        << QStringList{"absent.zip"} << "absent.zip" << QStringList{} << kMissingBoxes
        << "dunmere-unzip: @/absent.zip: no such file\n";
    QTest::newRow("a folder") << QStringList{"folder"} << "folder" << QStringList{} << kMissingBoxes
                              << "dunmere-unzip: @/folder: is a folder, not a file\n";
}

void ArgumentsTest::archives() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, boxes);
    QFETCH(QString, errors);
    ProgramSession session;
    std::vector<std::u16string> words;
    for (const QString& name : arguments) {
        words.push_back(platform::HostBytesToUtf16(Prepare(session, name).string()));
    }
    const std::filesystem::path openedPath = Prepare(session, opened);

    CapturedOutput err(stderr);
    QVERIFY(session.Start(words));
    QTRY_VERIFY_WITH_TIMEOUT(!session.App().HasPendingArchive(), kOpenDeadlineMs);
    const QString complained = QString::fromStdString(err.Text());

    QCOMPARE(ToQStringList(session.Rows()), rows);
    QCOMPARE(ToQStringList(session.MessageBoxes()), boxes);
    QCOMPARE(Q(session.View()->GetZipPath()), Q(session.DevicePath(openedPath)));
    QVERIFY2(SaysOnStandardError(complained, errors, session.Root()), qPrintable(complained));
}

void ArgumentsTest::archiveOpensAfterTheFirstPaint() {
    ProgramSession session;
    PaintSeen paint;
    BoxRecorder recorder(paint);
    session.Host().SetObserver(&recorder);
    qApp->installEventFilter(&paint);
    const std::filesystem::path missing = Prepare(session, "absent.zip");

    QVERIFY(session.Start({platform::HostBytesToUtf16(missing.string())}));
    // The window is there before anything of the archive: the open waits in the event loop.
    QVERIFY(session.Frame()->IsWindowVisible());
    QVERIFY(session.App().HasPendingArchive());
    QCOMPARE(recorder.boxes, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!session.App().HasPendingArchive(), kOpenDeadlineMs);
    qApp->removeEventFilter(&paint);
    session.Host().SetObserver(nullptr);

    QCOMPARE(recorder.boxes, 3);
    QVERIFY(recorder.paintedBeforeFirstBox);
}

void ArgumentsTest::droppedArchivesOpenAsTheCommandLine_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("errors");
    QTest::newRow("one archive") << QStringList{"first.zip"} << kFirstRows << "";
    QTest::newRow("two archives") << QStringList{"first.zip", "second.zip"} << kFirstRows
                                  << "opening @/first.zip, ignoring @/second.zip\n";
}

void ArgumentsTest::droppedArchivesOpenAsTheCommandLine() {
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, rows);
    QFETCH(QString, errors);
    ProgramSession session;
    QVERIFY(session.Start());
    QList<QUrl> urls;
    for (const QString& name : dropped) {
        urls << QUrl::fromLocalFile(QString::fromStdString(Prepare(session, name).string()));
    }
    QMimeData data;
    data.setUrls(urls);
    QMainWindow* window = session.Frame()->Widget();
    const QPoint middle = window->rect().center();

    CapturedOutput err(stderr);
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QVERIFY(drop.isAccepted());
    // Like the command line's, the open runs from the event loop, not inside the drop.
    QVERIFY(session.App().HasPendingArchive());
    QTRY_VERIFY_WITH_TIMEOUT(!session.App().HasPendingArchive(), kOpenDeadlineMs);
    const QString complained = QString::fromStdString(err.Text());

    QCOMPARE(ToQStringList(session.Rows()), rows);
    QCOMPARE(Q(session.View()->GetRecentSlot(0)),
             Q(session.DevicePath(session.Root() / "first.zip")));
    QVERIFY2(SaysOnStandardError(complained, errors, session.Root()), qPrintable(complained));
}

void ArgumentsTest::dropOfNoLocalFileIsRefused() {
    ProgramSession session;
    QVERIFY(session.Start());
    QMimeData data;
    data.setUrls({QUrl("https://example.org/a.zip")});
    QMainWindow* window = session.Frame()->Widget();
    QDragEnterEvent enter(window->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(!enter.isAccepted());
    QVERIFY(!session.App().HasPendingArchive());
}

QTEST_MAIN(ArgumentsTest)
#include "arguments_test.moc"
