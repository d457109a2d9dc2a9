#include "shell/dialogs/password_dlg.h"

#include "framework/data_exchange.h"
#include "framework/translation.h"
#include "platform/wipe_secret.h"
#include "view/resource_ids.h"
#include "view/shown_texts.h"

CPasswordDlg::CPasswordDlg(std::u16string_view fileName, bool afterWrong, framework::CWnd* parent)
    : CDialog(ids::IDD_PASSWORD, parent) {
    m_strPrompt = view::texts::Fill(framework::Tr(afterWrong ? view::texts::kWrongPasswordPrompt
                                                             : view::texts::kPasswordPrompt),
                                    fileName);
}

CPasswordDlg::~CPasswordDlg() {
    platform::WipeSecret(m_strPassword);
    // The edit box goes with the window, when DoModal returns; nothing is left in it then.
}

void CPasswordDlg::DoDataExchange(framework::CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    framework::DDX_Text(pDX, ids::IDC_PASSWORD_TEXT, m_strPassword);
}

bool CPasswordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(ids::IDC_PASSWORD_PROMPT, m_strPrompt);
    // The focus belongs in the edit box, so that typing starts at once. Its label is written
    // only now, so a screen reader gets the box's name from it here.
    if (framework::CWnd* edit = GetDlgItem(ids::IDC_PASSWORD_TEXT)) {
        edit->SetAccessibleName(m_strPrompt);
        edit->SetFocus();
        return false;
    }
    return true;
}

std::u16string CPasswordDlg::TakePassword() {
    std::u16string taken = m_strPassword;
    platform::WipeSecret(m_strPassword);
    return taken;
}
