/*
 * Carries a program from start to exit. AfxWinMain sets up Qt and the arguments and calls
 * InitInstance; Run then spins an event loop until the main window reports its destruction.
 * Opening by path goes through the one document template and, when it succeeds, updates the
 * recent-file list. That list and the profile strings sit in the registry under a key built from
 * the application, key word and profile names, so these must be set before the list is loaded.
 */
#include "framework/win_app.h"

#include <QApplication>
#include <QEventLoop>

#include "framework/cmd_ui.h"
#include "framework/command_line_info.h"
#include "framework/desktop_recent_files.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/message_box.h"
#include "framework/recent_file_list.h"
#include "platform/device_path.h"
#include "platform/registry/registry.h"
#include "platform/text_utf.h"

namespace framework {

CWinApp::CWinApp(const char16_t* appName) {
    // A std::u16string cannot be assigned from a null pointer. The name then stays empty, which
    // GetAppName takes as not given.
    if (appName != nullptr) {
        m_appName = appName;
    }
}

CWinApp::~CWinApp() {
    // The window and the document go before the rest of the application.
    CloseAllDocuments();
    // Released in the destructor's body, while the other members are still alive, because the
    // template was given this object's address in AddDocTemplate.
    m_pDocTemplate.reset();
}

bool CWinApp::InitInstance() {
    return true;
}

int CWinApp::ExitInstance() {
    if (!m_exited) {
        // Set before the write, so a call that arrives during it does not write a second time.
        m_exited = true;
        if (m_pRecentFileList) {
            m_pRecentFileList->WriteList();
        }
    }
    return m_exitCode;
}

int CWinApp::Run() {
    // Only the main window's destruction ends the loop from here, so without such a window the
    // loop is skipped and the program goes straight to its end.
    if (m_pMainWnd != nullptr && QCoreApplication::instance() != nullptr) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        // The loop is a local object. Clearing the pointer keeps a window destroyed after the run
        // from reaching a loop that is gone.
        m_loop = nullptr;
    }
    return ExitInstance();
}

void CWinApp::SetCommandLine(std::vector<std::u16string> arguments) {
    m_arguments = std::move(arguments);
}

void CWinApp::SetRegistryKey(std::u16string_view keyWord) {
    m_registryKey = keyWord;
}

void CWinApp::SetProfileName(std::u16string_view profileName) {
    m_profileName = profileName;
}

std::u16string CWinApp::GetAppName() const {
    return m_appName.empty() ? MessageBoxCaption() : m_appName;
}

std::u16string CWinApp::GetProfileName() const {
    return m_profileName.empty() ? GetAppName() : m_profileName;
}

std::u16string CWinApp::GetAppRegistryKey() const {
    // Key word "Key" and profile name "Prog" give "Software\Key\Prog"; without a key word the
    // middle part drops out and the result is "Software\Prog".
    std::u16string key = u"Software\\";
    if (!m_registryKey.empty()) {
        key += m_registryKey + u"\\";
    }
    return key + GetProfileName();
}

void CWinApp::LoadStdProfileSettings(unsigned maxRecentFiles) {
    m_pRecentFileList.reset();
    if (maxRecentFiles == 0) {
        return;
    }
    // The location is worked out at this moment. A later SetRegistryKey or SetProfileName changes
    // where profile strings go, but not the path passed here.
    m_pRecentFileList = std::make_unique<CRecentFileList>(
        GetAppRegistryKey() + u"\\Recent File List", u"File%d", static_cast<int>(maxRecentFiles));
    m_pRecentFileList->ReadList();
}

std::u16string CWinApp::GetProfileString(std::u16string_view section, std::u16string_view entry,
                                         std::u16string_view fallback) const {
    namespace registry = platform::registry;
    const std::optional<registry::Key> key = registry::Key::Open(
        registry::Hive::CurrentUser, GetAppRegistryKey() + u"\\" + std::u16string(section));
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // The first query passes no buffer and asks only for the type and the size. A missing key, a
    // missing value and a value that is not a plain string all end in the fallback.
    if (!key || key->QueryValueW(entry, &type, nullptr, &size) != registry::kErrorSuccess ||
        type != registry::kRegSz) {
        return std::u16string(fallback);
    }
    // The size is in bytes. "abc" stored with its terminator takes 8, so the buffer gets 8 / 2 + 1
    // = 5 units.
    std::u16string text(size / sizeof(char16_t) + 1, u'\0');
    if (key->QueryValueW(entry, &type, text.data(), &size) != registry::kErrorSuccess) {
        return std::u16string(fallback);
    }
    // The second query may have changed the size, and min keeps resize from growing the text. In
    // the example 4 units remain, and the cut at the first null leaves the 3 of "abc".
    text.resize(std::min<std::size_t>(text.size(), size / sizeof(char16_t)));
    if (const std::size_t end = text.find(u'\0'); end != std::u16string::npos) {
        text.resize(end);
    }
    return text;
}

bool CWinApp::WriteProfileString(std::u16string_view section, std::u16string_view entry,
                                 std::u16string_view value) const {
    namespace registry = platform::registry;
    return registry::SetStringValues(registry::Hive::CurrentUser,
                                     GetAppRegistryKey() + u"\\" + std::u16string(section),
                                     {{std::u16string(entry), std::u16string(value)}});
}

void CWinApp::AddToRecentFileList(std::u16string_view path) {
    // The two lists are independent: a program without a recent-file list of its own still reports
    // the file to the desktop. The desktop gets the converted host path, the program's list the
    // path as given.
    if (m_pRecentFileList) {
        m_pRecentFileList->Add(path);
    }
    // The desktop's own list has the file too, under the program's name.
    if (QCoreApplication::instance() != nullptr && !path.empty()) {
        AddToDesktopRecentFiles(platform::HostPathFromDevice(path),
                                QCoreApplication::applicationName().toStdString());
    }
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
    if (!docTemplate) {
        return;
    }
    // SetApp has to come before the move, which leaves docTemplate null. Only one template is
    // held, so adding another destroys the one before.
    docTemplate->SetApp(this);
    m_pDocTemplate = std::move(docTemplate);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        const std::u16string& argument = m_arguments[i];
        // A lone "-" is an ordinary argument. "-x" is passed on as "x" with the flag set, and the
        // last argument is marked as such.
        const bool flag = argument.size() > 1 && argument[0] == u'-';
        info.ParseParam(flag ? std::u16string_view(argument).substr(1) : argument, flag,
                        i + 1 == m_arguments.size());
    }
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            // The command is offered to the message map first, so a program's own handler takes
            // precedence; OnFileNew runs only when nobody handled it. Success is judged by whether
            // a main window exists afterwards.
            if (!OnCmdMsg(ID_FILE_NEW, CmdMsg::Command, nullptr)) {
                OnFileNew();
            }
            return m_pMainWnd != nullptr;
        case CCommandLineInfo::FileOpen:
            return OpenDocumentFile(info.m_strFileName) != nullptr;
        case CCommandLineInfo::FileNothing:
            return true;
    }
    return false;
}

CFrameWnd* CWinApp::OpenDocumentFile(std::u16string_view path) {
    if (!m_pDocTemplate) {
        return nullptr;
    }
    // The template takes a null-terminated pointer, and a string_view does not promise a
    // terminator.
    const std::u16string terminated(path);
    if (m_pDocTemplate->OpenDocumentFile(terminated.c_str()) == nullptr) {
        return nullptr;
    }
    AddToRecentFileList(terminated);
    return m_pDocTemplate->GetFrame();
}

void CWinApp::OnMainWindowDestroyed(CFrameWnd* frame) {
    // The destruction of another frame leaves the loop running. m_loop is null outside Run, for
    // instance when AfxWinMain closes the documents after it.
    if (frame != m_pMainWnd) {
        return;
    }
    m_pMainWnd = nullptr;
    if (m_loop != nullptr) {
        m_loop->exit(0);
    }
}

void CWinApp::CloseAllDocuments() {
    if (m_pDocTemplate) {
        m_pDocTemplate->CloseDocument();
    }
}

void CWinApp::OnFileNew() {
    if (m_pDocTemplate) {
        // A null path asks the template for a new document.
        m_pDocTemplate->OpenDocumentFile(nullptr);
    }
}

void CWinApp::OnFileOpen() {
    CFileDialog dialog(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       u"All Files (*.*)|*.*||");
    if (dialog.DoModal() == IDOK) {
        OpenDocumentFile(dialog.GetPathName());
    }
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
    if (!m_pRecentFileList) {
        cmdUI->Enable(false);
        return;
    }
    m_pRecentFileList->UpdateMenu(cmdUI);
}

bool CWinApp::OnOpenRecentFile(CommandId id) {
    if (!m_pRecentFileList || id < ID_FILE_MRU_FILE1) {
        return false;
    }
    // The ids count up from ID_FILE_MRU_FILE1, so that id plus 2 is index 2, the third entry.
    // Lower ids were turned away above, which keeps the index from going negative.
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    // Held as a separate string, since a successful open puts the path on top and so reorders the
    // list. An empty path means there is no entry to open.
    const std::u16string path = (*m_pRecentFileList)[index];
    if (path.empty()) {
        return false;
    }
    if (OpenDocumentFile(path) == nullptr) {
        // A file that could not be opened is dropped from the list, so the menu stops offering it.
        m_pRecentFileList->Remove(index);
        return false;
    }
    return true;
}

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        arguments.push_back(platform::HostBytesToUtf16(argv[i]));
    }
    return arguments;
}

int AfxWinMain(CWinApp& app, int argc, char** argv) {
    // QApplication keeps a reference to this count for its whole life. It is declared before qtApp
    // so that it is destroyed after it.
    int qtArgc = argc;
    std::unique_ptr<QApplication> qtApp;
    if (QCoreApplication::instance() == nullptr) {
        qtApp = std::make_unique<QApplication>(qtArgc, argv);
    }
    // Declared after qtApp, so it is destroyed first. It is in place before InitInstance, whose
    // message boxes are therefore routed too.
    const PlatformMessageBoxRoute route;
    // QApplication takes its own options (-platform, -style, ...) out of argv and lowers the
    // count, so only the first qtArgc entries are still arguments.
    app.SetCommandLine(CommandLineArguments(qtArgc, argv));
    // A failed start skips the loop but still passes through ExitInstance, which supplies the exit
    // code.
    const int code = app.InitInstance() ? app.Run() : app.ExitInstance();
    // A start that failed half-way may have left a window; it goes while Qt still runs.
    app.CloseAllDocuments();
    // Windows closed during the run are deleted now, while Qt still runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}

}  // namespace framework
