// Times the View-file dialog on one file, the way the View command runs it: the real dialog on
// the offscreen platform, answered by the scripted modal host. Prints the seconds from DoModal
// to the text shown in the box (the dialog's window shown and its pending events handled).
//
// Usage: view_file_tool view FILE      the whole dialog
//        view_file_tool convert FILE   only what the dialog does to the bytes: map the file,
//                                      find the text's end, detect the code page over at most
//                                      1000 bytes and convert the whole text with BytesToWide
//
// Both print "seconds S chars N", N the wide characters of the text, so a run that converted
// nothing shows at once.

#include <QApplication>
#include <QDialog>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "encoding/code_page_converter.h"
#include "encoding/code_page_detection.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/testing/scripted_modal_host.h"
#include "platform/device_path.h"
#include "platform/mapped_file.h"
#include "shell/dialogs/view_file_dlg.h"
#include "shell/resources/program_resources.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Stops the clock once the dialog's initialisation has put the text into its box and the
// window has been shown.
class ShownClock final : public framework::testing::ScriptedModalHost::Observer {
  public:
    void OnMessageBox(std::u16string_view, std::u16string_view, unsigned) override {}
    void OnFileDialog(const framework::FileDialogRequest&) override {}
    void OnDialogInitialised(const framework::CDialog& dialog) override {
        if (QDialog* window = dialog.Widget()) {
            window->show();
        }
        QApplication::processEvents();
        seconds = SecondsSince(start);
    }
    void OnDialogClosed(const framework::CDialog&, int) override {}
    void OnPopupMenu(const std::vector<std::u16string>&,
                     const std::optional<std::u16string>&) override {}

    Clock::time_point start;
    double seconds = 0;
};

int RunView(int argc, char** argv, const std::u16string& path) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    framework::ScopedResourceModule resources(shell::ProgramResources());
    framework::testing::ScriptedModalHost host;
    framework::ScopedModalHost installed(host);
    ShownClock clock;
    host.SetObserver(&clock);

    CViewFileDlg dialog(path.c_str());
    clock.start = Clock::now();
    dialog.DoModal();
    std::printf("seconds %.6f chars %zu\n", clock.seconds, dialog.GetText().size());
    return dialog.GetText().empty() ? 1 : 0;
}

int RunConvert(const std::u16string& path) {
    const Clock::time_point start = Clock::now();
    std::optional<platform::MappedFile> mapped = platform::MappedFile::Open(path);
    if (!mapped) {
        std::fprintf(stderr, "view_file_tool: cannot map the file\n");
        return 1;
    }
    const auto bytes = mapped->Bytes();
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    const std::size_t length =
        nul != nullptr
            ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - bytes.data())
            : bytes.size();
    std::unique_ptr<char[]> copy;
    const char* text = reinterpret_cast<const char*>(bytes.data());
    if (nul == nullptr) {
        copy.reset(new (std::nothrow) char[length + 1]);
        if (!copy) {
            return 1;
        }
        std::memcpy(copy.get(), bytes.data(), length);
        copy[length] = '\0';
        text = copy.get();
    }
    std::unique_ptr<char16_t[]> wide(new (std::nothrow) char16_t[length + 1]);
    if (!wide) {
        return 1;
    }
    const std::int32_t codePage =
        DetectChineseCodePage(reinterpret_cast<const unsigned char*>(text),
                              static_cast<std::int32_t>(std::min<std::size_t>(length, 1000)));
    const std::int32_t written =
        BytesToWide(wide.get(), text, static_cast<std::int32_t>(length + 1), codePage);
    std::printf("seconds %.6f chars %d\n", SecondsSince(start), written > 0 ? written - 1 : 0);
    return written > 1 ? 0 : 1;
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
