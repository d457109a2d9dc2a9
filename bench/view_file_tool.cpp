// Times the View-file dialog on one file, the way the View command runs it: the real dialog on
// the offscreen platform, run by the program's own modal host. Prints the seconds from DoModal
// to the end of the text box's first paint, the first screen of text.
//
// Usage: view_file_tool view FILE      the whole dialog, the first in a fresh process that has
//                                      shown no window
//        view_file_tool program FILE   the first View of the real program: its window shown
//                                      with its first paint, and the dialog opened half a second
//                                      later, sooner than a person opens an archive and chooses
//                                      an entry in it
//        view_file_tool view-warm FILE the same after a first dialog on the file's first 4 KiB,
//                                      as the program's window has drawn with the same fonts
//        view_file_tool end FILE       view-warm, then Ctrl+End: also prints the seconds from
//                                      the key to the end of the paint of the last screen
//        view_file_tool convert FILE   only what the dialog does to the bytes: map the file with
//                                      a terminator and convert its text as the dialog does
//                                      (ConvertDisplayText: the NUL cut, the code page of the
//                                      text, the whole text through BytesToWide)
//
// `view` prints "seconds S bytes N", N the bytes of the text the box shows; `convert` prints
// "seconds S chars N", N the wide characters of the text. A run that shows or converts nothing
// shows at once.

// First: its lifetime guard builds g_converter before the application and ends it after.
#include "encoding/code_page_converter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "encoding/display_text.h"
#include "framework/frame_wnd.h"
#include "framework/modal_host.h"
#include "framework/qt_modal_host.h"
#include "framework/resource_module.h"
#include "framework/win_app.h"
#include "platform/device_path.h"
#include "platform/mapped_file.h"
#include "shell/dialogs/view_file_dlg.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/resources/program_resources.h"
#include "view/resource_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Stops the clock when the text box has finished a paint, then either closes the dialog with
// OK as a person would or, for the first paint of a run that goes on to the end, presses
// Ctrl+End in the box and waits for the paint of the last screen.
class FirstScreen final : public QObject {
  public:
    FirstScreen(CViewFileDlg& dialog, bool thenEnd) : m_dialog(dialog), m_thenEnd(thenEnd) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_waiting && watched->parent() != nullptr &&
            watched->parent()->property("dialogControlId").toInt() == ids::IDC_VIEW_TEXT) {
            m_waiting = true;
            QWidget* box = qobject_cast<QWidget*>(watched->parent());
            // Queued, so that it runs once this paint is done.
            QTimer::singleShot(0, this, [this, box] {
                if (seconds == 0) {
                    seconds = SecondsSince(start);
                    if (m_thenEnd) {
                        m_waiting = false;
                        endStart = Clock::now();
                        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                        QApplication::sendEvent(box, &end);
                        return;
                    }
                } else {
                    endSeconds = SecondsSince(endStart);
                }
                m_dialog.PressButton(framework::IDOK);
            });
        }
        return false;
    }

    Clock::time_point start;
    Clock::time_point endStart;
    double seconds = 0;
    double endSeconds = 0;

  private:
    CViewFileDlg& m_dialog;
    bool m_thenEnd;
    bool m_waiting = false;
};

struct Shown {
    double seconds = 0;
    double endSeconds = 0;
    std::size_t bytes = 0;
};

// One run of the dialog on `path` on the program's own modal host.
Shown ShowOnce(QApplication& app, const std::u16string& path, bool thenEnd) {
    CViewFileDlg dialog(path.c_str());
    FirstScreen clock(dialog, thenEnd);
    app.installEventFilter(&clock);
    clock.start = Clock::now();
    dialog.DoModal();
    app.removeEventFilter(&clock);
    // The text's size from its bytes: converting it whole here would count in the peak memory.
    return {clock.seconds, clock.endSeconds,
            dialog.Text() != nullptr ? dialog.Text()->Bytes().size() : 0};
}

// The program opens View from its window, which has drawn its list with the same fonts and
// style before; a first dialog on the file's first 4 KiB does that here, outside the clock.
void WarmUp(QApplication& app, const char* hostPath) {
    std::FILE* in = std::fopen(hostPath, "rb");
    if (in == nullptr) {
        return;
    }
    char head[4096];
    const std::size_t read = std::fread(head, 1, sizeof head, in);
    std::fclose(in);
    char name[] = "/tmp/view_file_tool.XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        return;
    }
    const bool written = ::write(fd, head, read) == static_cast<ssize_t>(read);
    ::close(fd);
    if (written) {
        ShowOnce(app, platform::DevicePathFromHost(name), false);
    }
    ::unlink(name);
}

int RunView(int argc, char** argv, const char* hostPath, bool warm, bool thenEnd) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    framework::ScopedResourceModule resources(shell::ProgramResources());
    framework::QtModalHost host;
    framework::ScopedModalHost installed(host);
    if (warm) {
        WarmUp(app, hostPath);
    }
    const Shown shown = ShowOnce(app, platform::DevicePathFromHost(hostPath), thenEnd);
    if (thenEnd) {
        std::printf("seconds %.6f end %.6f bytes %zu\n", shown.seconds, shown.endSeconds,
                    shown.bytes);
    } else {
        std::printf("seconds %.6f bytes %zu\n", shown.seconds, shown.bytes);
    }
    return shown.bytes == 0 || shown.seconds == 0 || (thenEnd && shown.endSeconds == 0) ? 1 : 0;
}

// Sets when the main window's first paint has been handled.
class WindowPainted final : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted && event->type() == QEvent::Paint &&
            qobject_cast<QMainWindow*>(watched) != nullptr) {
            QTimer::singleShot(0, [this] { painted = true; });
        }
        return false;
    }
};

int RunInProgram(int argc, char** argv, const char* hostPath) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qtApp(argc, argv);
    WindowPainted painted;
    qtApp.installEventFilter(&painted);
    CDunmereUnzipApp app;
    framework::QtModalHost modalHost;
    framework::ScopedModalHost installed(modalHost);
    constexpr int kPersonMs = 500;
    Shown shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!painted.painted) {
            return;
        }
        poll.stop();
        QTimer::singleShot(kPersonMs, [&] {
            qtApp.removeEventFilter(&painted);
            shown = ShowOnce(qtApp, platform::DevicePathFromHost(hostPath), false);
            if (framework::CFrameWnd* frame = app.GetMainWnd()) {
                frame->Close();
            }
        });
    });
    poll.start(1);
    // The program's own command line, without the file.
    char* programArgv[] = {argv[0], nullptr};
    framework::AfxWinMain(app, 1, programArgv);
    std::printf("seconds %.6f bytes %zu\n", shown.seconds, shown.bytes);
    return shown.bytes == 0 || shown.seconds == 0 ? 1 : 0;
}

int RunConvert(const std::u16string& path) {
    const Clock::time_point start = Clock::now();
    std::optional<platform::MappedFile> mapped = platform::MappedFile::OpenTerminated(path);
    if (!mapped) {
        std::fprintf(stderr, "view_file_tool: cannot map the file\n");
        return 1;
    }
    const auto mappedBytes = mapped->Bytes();
    const std::span<const char> bytes(reinterpret_cast<const char*>(mappedBytes.data()),
                                      mappedBytes.size());
    const std::size_t capacity = encoding::DisplayTextCapacity(bytes);
    std::unique_ptr<char16_t, decltype(&std::free)> wide(
        static_cast<char16_t*>(std::malloc(capacity * sizeof(char16_t))), &std::free);
    if (capacity == 0 || !wide) {
        return 1;
    }
    const std::size_t chars = encoding::ConvertDisplayText(
        bytes, wide.get(), encoding::DetectionWindow::FirstThousandBytes);
    std::printf("seconds %.6f chars %zu\n", SecondsSince(start), chars);
    return chars > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "view" || mode == "view-warm" || mode == "end") {
        return RunView(argc, argv, argv[2], mode != "view", mode == "end");
    }
    if (mode == "program") {
        return RunInProgram(argc, argv, argv[2]);
    }
    if (mode == "convert") {
        return RunConvert(platform::DevicePathFromHost(argv[2]));
    }
    std::fprintf(stderr, "usage: view_file_tool view|view-warm|end|program|convert FILE\n");
    return 2;
}
