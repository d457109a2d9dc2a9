#include "shell/dunmere_unzip_app.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

#include "framework/command_line_info.h"
#include "framework/doc_template.h"
#include "framework/frame_wnd.h"
#include "framework/resource_module.h"
#include "framework/text_warm_up.h"
#include "shell/about_dlg.h"
#include "shell/archive_path_check.h"
#include "shell/command_line_options.h"
#include "shell/command_line_path.h"
#include "shell/common_text_sample.h"
#include "shell/dunmere_unzip_doc.h"
#include "shell/main_frame.h"
#include "shell/resources/program_resources.h"
#include "view/dunmere_unzip_view.h"
#include "view/registry_location.h"
#include "view/resource_ids.h"

namespace {

// While a modal box or dialog waits for its answer, an archive handed over waits this long and
// looks again, so that no command sees the archive change under its dialog.
constexpr int kModalRetryMs = 100;

void Print(std::FILE* stream, const std::string& text) {
    if (!text.empty()) {
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fflush(stream);
    }
}

}  // namespace

CDunmereUnzipApp::CDunmereUnzipApp() : CWinApp(nullptr) {
    framework::CommandMap& map = MessageMap();
    map.OnCommand(framework::ID_APP_ABOUT, [this] { OnAppAbout(); });
    map.OnUpdateCommandUI(framework::ID_FILE_MRU_FILE1,
                          [this](framework::CCmdUI* cmdUI) { OnUpdateRecentFileMenu(cmdUI); });
    // The view takes Open and the recent commands first; these stay for the framework's sake.
    map.OnCommand(framework::ID_FILE_NEW, [this] { OnFileNew(); });
    map.OnCommand(framework::ID_FILE_OPEN, [this] { OnFileOpen(); });
}

CDunmereUnzipApp::~CDunmereUnzipApp() {
    // The frame and its view go while the dialogs they were handed still exist.
    CloseAllDocuments();
    if (m_translatedResources && &framework::CurrentResources() == m_translatedResources.get()) {
        framework::SetResourceModule(&shell::ProgramResources());
    }
}

bool CDunmereUnzipApp::InitInstance() {
    const shell::CommandLineOptions options = shell::ParseCommandLineOptions(GetCommandLine());
    Print(stdout, options.output);
    Print(stderr, options.errors);
    if (!options.run) {
        SetExitCode(options.exitCode);
        return false;
    }
    // The texts show in the user's language where there is a catalogue for it, else in English.
    m_translations = std::make_unique<framework::Translations>();
    if (m_translations->Catalogue().empty()) {
        framework::SetResourceModule(&shell::ProgramResources());
    } else {
        m_translatedResources = std::make_unique<framework::ResourceModule>(
            framework::TranslatedResources(shell::ProgramResources()));
        framework::SetResourceModule(m_translatedResources.get());
    }
    // The desktop entry's name lets the desktop match the window to it; the icon is the
    // installed one when the theme has it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.dunmere.unzip"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("org.dunmere.unzip"),
                         QIcon(QStringLiteral(":/icons/org.dunmere.unzip.svg"))));

    // The framework keeps its recent-file list under "Software\Dunmere\Unzip\Recent File
    // List", the key the view reads its own slots from.
    SetRegistryKey(view::kRegistryKeyWord);
    SetProfileName(view::kProfileName);
    LoadStdProfileSettings(view::kRecentFileCount);

    AddDocTemplate(std::make_unique<framework::CSingleDocTemplate>(
        ids::IDR_MAINFRAME, framework::RuntimeClass<CDunmereUnzipDoc>(),
        framework::RuntimeClass<CMainFrame>(), [this]() -> std::unique_ptr<framework::CView> {
            return std::make_unique<CDunmereUnzipView>(&m_viewDialogs, &m_passwords);
        }));

    // An archive on the command line is not handed to the framework's document opening, which
    // reads nothing: the document is a new one, and the archive goes through the view's open flow
    // once the window shows.
    framework::CCommandLineInfo cmdInfo;
    if (!ProcessShellCommand(cmdInfo)) {
        return false;
    }

    framework::CFrameWnd* frame = GetMainWnd();
    if (frame == nullptr) {
        return false;
    }
    frame->ShowWindow(framework::SW_SHOW);
    frame->UpdateWindow();
    // The window appears at once; a long open follows its first paint.
    QueueArchive(options.archives, When::AfterFirstPaint);
    // Then, while the person chooses what to view, the View dialog's font and the glyphs of the
    // common characters are readied, so that the first View of the run does not wait for them.
    frame->RunAfterFirstPaint(
        [] { framework::WarmUpDialogText(ids::IDD_VIEW_FILE, shell::CommonTextSample()); });
    return true;
}

void CDunmereUnzipApp::OpenFromOutside(const std::vector<std::string>& hostPaths) {
    QueueArchive(hostPaths, When::Soon);
}

void CDunmereUnzipApp::QueueArchive(const std::vector<std::string>& hostPaths, When when) {
    framework::CFrameWnd* frame = GetMainWnd();
    if (hostPaths.empty() || frame == nullptr) {
        return;
    }
    Print(stderr, shell::HandedArchiveNotes(hostPaths));
    // A later hand-over replaces one that has not opened yet; each queued run opens what is
    // pending then, if anything.
    m_pendingArchive = shell::DevicePathFromCommandLine(hostPaths.front());
    const auto open = [this] { OpenPendingArchive(); };
    if (when == When::AfterFirstPaint) {
        frame->RunAfterFirstPaint(open);
    } else {
        QTimer::singleShot(0, frame->Widget(), open);
    }
}

void CDunmereUnzipApp::OpenPendingArchive() {
    framework::CFrameWnd* frame = GetMainWnd();
    CDunmereUnzipView* view = GetView();
    if (!m_pendingArchive || frame == nullptr || view == nullptr) {
        return;
    }
    if (QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        QTimer::singleShot(kModalRetryMs, frame->Widget(), [this] { OpenPendingArchive(); });
        return;
    }
    const std::u16string path = std::move(*m_pendingArchive);
    m_pendingArchive.reset();
    ComeToFront();
    m_openingHanded = true;
    view->OpenChosenArchive(path);
    m_openingHanded = false;
    if (framework::CFrameWnd* still = GetMainWnd()) {
        still->RefreshCommandBar();
    }
}

void CDunmereUnzipApp::ComeToFront() {
    framework::CFrameWnd* frame = GetMainWnd();
    QMainWindow* window = frame != nullptr ? frame->Widget() : nullptr;
    if (window == nullptr) {
        return;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void CDunmereUnzipApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

CDunmereUnzipView* CDunmereUnzipApp::GetView() const {
    framework::CFrameWnd* frame = GetMainWnd();
    return frame != nullptr ? dynamic_cast<CDunmereUnzipView*>(frame->GetActiveView()) : nullptr;
}
