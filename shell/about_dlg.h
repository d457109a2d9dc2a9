#pragma once

// The About box: the program's icon, its name and version, and its notice, on template 100. It
// has no buttons of its own and closes through the OK button in its caption.

#include "framework/dialog.h"

class CAboutDlg : public framework::CDialog {
  public:
    CAboutDlg();
    ~CAboutDlg() override;

    bool OnInitDialog() override;
};
