#pragma once

// The application: it reads its command line (--help, --version, an archive), names the
// registry location of the recent archives, registers the single-document template of the
// document, the main frame and the list view, and opens an archive handed from outside (the
// command line, a drop on the window) the same way the Open dialog's choice is opened, once the
// window shows. It holds the dialogs the view's commands run, and the password provider of
// encrypted entries, and hands them to the view it makes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/resource_module.h"
#include "framework/translation.h"
#include "framework/win_app.h"
#include "shell/password_dialog_provider.h"
#include "shell/view_dialogs_impl.h"

class CDunmereUnzipView;

class CDunmereUnzipApp : public framework::CWinApp {
  public:
    CDunmereUnzipApp();
    ~CDunmereUnzipApp() override;

    bool InitInstance() override;

    // The About command: runs the About box.
    void OnAppAbout();

    // The one view, while the main frame exists.
    CDunmereUnzipView* GetView() const;

    // Archives handed from outside, as host paths (relative ones against the current folder):
    // the first opens from the event loop through the Open command's steps, the rest are
    // ignored. Standard error says what was ignored, and when the path names no file (the open
    // flow's boxes say so as well).
    void OpenFromOutside(const std::vector<std::string>& hostPaths);
    // Raises the window above the others and gives it the focus: a second start found it.
    void ComeToFront();
    // An archive handed over that has not been opened yet.
    bool HasPendingArchive() const { return m_pendingArchive.has_value(); }
    // True while an archive handed over is being opened: the open's progress window runs the
    // event loop, where nothing is pending any more but the list is not filled yet.
    bool IsOpeningHandedArchive() const { return m_openingHanded; }

  private:
    enum class When { AfterFirstPaint, Soon };
    void QueueArchive(const std::vector<std::string>& hostPaths, When when);
    void OpenPendingArchive();

    // The user's language, chosen at start: its catalogues, and the resources in it.
    std::unique_ptr<framework::Translations> m_translations;
    std::unique_ptr<framework::ResourceModule> m_translatedResources;
    std::optional<std::u16string> m_pendingArchive;
    bool m_openingHanded = false;
    // Outlives every view made from the template: the document closes in the destructor.
    shell::ViewDialogsImpl m_viewDialogs;
    shell::PasswordDialogProvider m_passwords;
};
