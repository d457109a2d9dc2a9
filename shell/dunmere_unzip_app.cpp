#include "shell/dunmere_unzip_app.h"

#include <memory>
#include <string>

#include "framework/command_line_info.h"
#include "framework/doc_template.h"
#include "framework/frame_wnd.h"
#include "framework/resource_module.h"
#include "platform/text_utf.h"
#include "shell/about_dlg.h"
#include "shell/command_line_path.h"
#include "shell/dunmere_unzip_doc.h"
#include "shell/main_frame.h"
#include "shell/resources/program_resources.h"
#include "view/dunmere_unzip_view.h"
#include "view/registry_location.h"
#include "view/resource_ids.h"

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
}

bool CDunmereUnzipApp::InitInstance() {
    framework::SetResourceModule(&shell::ProgramResources());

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

    framework::CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // An archive on the command line is not handed to the framework's document opening, which
    // reads nothing: it goes through the view's open flow once the window exists.
    std::u16string archive;
    if (cmdInfo.m_nShellCommand == framework::CCommandLineInfo::FileOpen) {
        archive = std::move(cmdInfo.m_strFileName);
        cmdInfo.m_strFileName.clear();
        cmdInfo.m_nShellCommand = framework::CCommandLineInfo::FileNew;
    }
    if (!ProcessShellCommand(cmdInfo)) {
        return false;
    }

    framework::CFrameWnd* frame = GetMainWnd();
    if (frame == nullptr) {
        return false;
    }
    frame->ShowWindow(framework::SW_SHOW);
    frame->UpdateWindow();

    CDunmereUnzipView* view = GetView();
    if (!archive.empty() && view != nullptr) {
        view->OpenChosenArchive(
            shell::DevicePathFromCommandLine(platform::Utf16ToHostBytes(archive)));
        frame->RefreshCommandBar();
    }
    return true;
}

void CDunmereUnzipApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

CDunmereUnzipView* CDunmereUnzipApp::GetView() const {
    framework::CFrameWnd* frame = GetMainWnd();
    return frame != nullptr ? dynamic_cast<CDunmereUnzipView*>(frame->GetActiveView()) : nullptr;
}
