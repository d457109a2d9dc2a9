// Times the program's start as a person sees it: the real application, frame and view on the
// offscreen platform, with the command line given. Prints the seconds from the entry of main to
// the end of the main window's first paint, then, when an archive was named, to the end of its
// open flow (the rows listed), and ends the run.
//
// Usage: first_paint_tool [ARCHIVE]
// Prints "paint S" and, with an archive, "listed S rows N".

// First: its lifetime guard builds g_converter before the application and ends it after.
#include "encoding/code_page_converter.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include "framework/frame_wnd.h"
#include "framework/list_ctrl.h"
#include "framework/qt_modal_host.h"
#include "framework/win_app.h"
#include "shell/dunmere_unzip_app.h"
#include "view/dunmere_unzip_view.h"

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point kEntry = Clock::now();

double SecondsSinceEntry() {
    return std::chrono::duration<double>(Clock::now() - kEntry).count();
}

// Stops the first clock when the main window's first paint has been handled.
class FirstPaintClock final : public QObject {
  public:
    double seconds = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (seconds < 0 && event->type() == QEvent::Paint &&
            qobject_cast<QMainWindow*>(watched) != nullptr) {
            // The paint itself runs after the filter; the next turn of the loop sees it done.
            QTimer::singleShot(0, [this] { seconds = SecondsSinceEntry(); });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    FirstPaintClock paint;
    qtApp.installEventFilter(&paint);
    CDunmereUnzipApp app;
    const bool archive = argc > 1;
    // Polls until the window has painted and the archive, if any, is listed, then closes it.
    QTimer done;
    double listed = -1;
    int rows = 0;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (paint.seconds < 0 || app.HasPendingArchive() || app.IsOpeningHandedArchive()) {
            return;
        }
        listed = SecondsSinceEntry();
        if (CDunmereUnzipView* view = app.GetView()) {
            rows = view->GetListCtrl().GetItemCount();
        }
        done.stop();
        if (framework::CFrameWnd* frame = app.GetMainWnd()) {
            frame->Close();
        }
    });
    done.start(1);
    framework::QtModalHost modalHost;
    framework::ScopedModalHost installed(modalHost);
    const int code = framework::AfxWinMain(app, argc, argv);
    std::printf("paint %.4f\n", paint.seconds);
    if (archive) {
        std::printf("listed %.4f rows %d\n", listed, rows);
    }
    return code;
}
