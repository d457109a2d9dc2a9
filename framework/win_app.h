#pragma once

// The application: start (InitInstance, which the program writes), the message loop, and the
// end (ExitInstance, which writes the recent-file list back). It owns the document template and
// the recent-file list; the template's frame is its main window.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/cmd_target.h"

class QEventLoop;

namespace framework {

class CCmdUI;
class CCommandLineInfo;
class CFrameWnd;
class CRecentFileList;
class CSingleDocTemplate;

class CWinApp : public CCmdTarget {
  public:
    // A null name takes the title string (AFX_IDS_APP_TITLE), else the program's file name.
    explicit CWinApp(const char16_t* appName = nullptr);
    ~CWinApp() override;

    // Application start; false ends the program. Base: true.
    virtual bool InitInstance();
    // Application end. Base: writes the recent-file list back; returns the exit code (0).
    // Runs once; later calls return the same code and write nothing.
    virtual int ExitInstance();
    // The message loop, while the main window exists, then ExitInstance. Returns its code.
    int Run();

    // The arguments after the program's name, as the program was started.
    void SetCommandLine(std::vector<std::u16string> arguments);
    const std::vector<std::u16string>& GetCommandLine() const { return m_arguments; }

    // The company part of the registry location "Software\<key word>\<profile name>".
    void SetRegistryKey(std::u16string_view keyWord);
    // The profile name: the application's name unless set.
    void SetProfileName(std::u16string_view profileName);
    // The name given at construction, else the program's title (see MessageBoxCaption).
    std::u16string GetAppName() const;
    std::u16string GetProfileName() const;
    // "Software\<key word>\<profile name>".
    std::u16string GetAppRegistryKey() const;

    // Loads the standard settings: the recent-file list of `maxRecentFiles` entries (none for 0)
    // under "<app key>\Recent File List".
    void LoadStdProfileSettings(unsigned maxRecentFiles = 4);
    // A string value under "<app key>\<section>" of HKEY_CURRENT_USER; `fallback` when it is
    // missing or unreadable. Writing returns false when the registry could not be written.
    std::u16string GetProfileString(std::u16string_view section, std::u16string_view entry,
                                    std::u16string_view fallback = {}) const;
    bool WriteProfileString(std::u16string_view section, std::u16string_view entry,
                            std::u16string_view value) const;
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // Puts `path` on top of the recent-file list (when there is one).
    void AddToRecentFileList(std::u16string_view path);

    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }

    void ParseCommandLine(CCommandLineInfo& info);
    // Creates the document for `info` (new or opened); false when no main window resulted.
    bool ProcessShellCommand(CCommandLineInfo& info);
    // Standard opening through the template; null on failure.
    CFrameWnd* OpenDocumentFile(std::u16string_view path);

    // Closes the document, and with it the frame, without running the close hooks' requests.
    void CloseAllDocuments();

    CFrameWnd* GetMainWnd() const { return m_pMainWnd; }
    void SetMainWnd(CFrameWnd* frame) { m_pMainWnd = frame; }
    // The main window has been destroyed: the loop ends.
    void OnMainWindowDestroyed(CFrameWnd* frame);
    bool HasEnded() const { return m_exited; }

    // The framework's standard handlers, for the program's message map.
    void OnFileNew();
    void OnFileOpen();
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
    bool OnOpenRecentFile(CommandId id);

  protected:
    // The code ExitInstance returns, for a start that ends the run on purpose.
    void SetExitCode(int code) { m_exitCode = code; }

  private:
    std::u16string m_appName;
    std::u16string m_registryKey;
    std::u16string m_profileName;
    std::vector<std::u16string> m_arguments;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    CFrameWnd* m_pMainWnd = nullptr;
    QEventLoop* m_loop = nullptr;
    bool m_exited = false;
    int m_exitCode = 0;
};

// The program's entry: makes the Qt application when there is none, routes the platform's
// message boxes through the modal host, hands the arguments to `app` (those Qt did not take as
// its own options), runs InitInstance and, when it succeeds, the loop. Returns the exit code.
int AfxWinMain(CWinApp& app, int argc, char** argv);

// The arguments after the program's name in `argv` as wide text, lossless for any bytes, up to
// `argc` or the first null (Qt takes its own options out of argv and lowers the count).
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);

}  // namespace framework
