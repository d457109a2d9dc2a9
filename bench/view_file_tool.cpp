// Times the View-file dialog on one file, the way the View command runs it: the real dialog on
// the offscreen platform, run by the program's own modal host. Prints the seconds from DoModal
// to the end of the text box's first paint, the first screen of text.
//
// Usage: view_file_tool view FILE      the whole dialog
//        view_file_tool convert FILE   only what the dialog does to the bytes: map the file with
//                                      a terminator and convert its text as the dialog does
//                                      (ConvertDisplayText: the NUL cut, the code page of the
//                                      text, the whole text through BytesToWide)
//
// Both print "seconds S chars N", N the wide characters of the text, so a run that converted
// nothing shows at once.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "encoding/display_text.h"
#include "framework/modal_host.h"
#include "framework/qt_modal_host.h"
#include "framework/resource_module.h"
#include "platform/device_path.h"
#include "platform/mapped_file.h"
#include "shell/dialogs/view_file_dlg.h"
#include "shell/resources/program_resources.h"
#include "view/resource_ids.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Stops the clock when the text box has finished its first paint, then closes the dialog with
// OK as a person would.
class FirstScreen final : public QObject {
  public:
    explicit FirstScreen(CViewFileDlg& dialog) : m_dialog(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted && watched->parent() != nullptr &&
            watched->parent()->property("dialogControlId").toInt() == ids::IDC_VIEW_TEXT) {
            m_painted = true;
            // Queued, so that it runs once this paint is done.
            QTimer::singleShot(0, this, [this] {
                seconds = SecondsSince(start);
                m_dialog.PressButton(framework::IDOK);
            });
        }
        return false;
    }

    Clock::time_point start;
    double seconds = 0;

  private:
    CViewFileDlg& m_dialog;
    bool m_painted = false;
};

int RunView(int argc, char** argv, const std::u16string& path) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    framework::ScopedResourceModule resources(shell::ProgramResources());
    framework::QtModalHost host;
    framework::ScopedModalHost installed(host);

    CViewFileDlg dialog(path.c_str());
    FirstScreen clock(dialog);
    app.installEventFilter(&clock);
    clock.start = Clock::now();
    dialog.DoModal();
    app.removeEventFilter(&clock);
    std::printf("seconds %.6f chars %zu\n", clock.seconds, dialog.GetText().size());
    return dialog.GetText().empty() || clock.seconds == 0 ? 1 : 0;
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
    if (argc != 3 || (std::strcmp(argv[1], "view") != 0 && std::strcmp(argv[1], "convert") != 0)) {
        std::fprintf(stderr, "usage: view_file_tool view|convert FILE\n");
        return 2;
    }
    const std::u16string path = platform::DevicePathFromHost(argv[2]);
    return std::strcmp(argv[1], "view") == 0 ? RunView(argc, argv, path) : RunConvert(path);
}
