#pragma once

// The application: it names the registry location of the recent archives, registers the
// single-document template of the document, the main frame and the list view, and opens the
// archive named on the command line the same way the Open dialog's choice is opened. It holds
// the dialogs the view's commands run, and the password provider of encrypted entries, and
// hands them to the view it makes.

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

  private:
    // Outlives every view made from the template: the document closes in the destructor.
    shell::ViewDialogsImpl m_viewDialogs;
    shell::PasswordDialogProvider m_passwords;
};
