#include "shell/about_dlg.h"

#include "view/resource_ids.h"

CAboutDlg::CAboutDlg() : CDialog(ids::IDD_ABOUTBOX, nullptr) {}

CAboutDlg::~CAboutDlg() = default;

bool CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    // The framework sets the focus itself.
    return true;
}
