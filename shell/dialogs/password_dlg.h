#pragma once

// The Password dialog: which file needs a password, a masked edit box, OK and Cancel. What was
// typed stays in the dialog until it is taken or the dialog goes, and is overwritten then.

#include <string>
#include <string_view>

#include "framework/dialog.h"

class CPasswordDlg : public framework::CDialog {
  public:
    // `fileName` is the wide name of the file that needs it; `afterWrong` says that the last
    // password given for it was wrong.
    CPasswordDlg(std::u16string_view fileName, bool afterWrong, framework::CWnd* parent = nullptr);
    ~CPasswordDlg() override;

    bool OnInitDialog() override;

    // What was typed, handed over once: the dialog keeps no copy.
    std::u16string TakePassword();

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override;

  private:
    std::u16string m_strPrompt;
    std::u16string m_strPassword;
};
