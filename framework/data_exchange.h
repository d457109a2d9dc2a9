#pragma once

// Data exchange between a dialog's members and its controls, in the direction UpdateData gives.

#include <memory>
#include <string>

#include "framework/shared_text.h"
#include "framework/text_source.h"

namespace framework {

class CDialog;
class CWnd;

class CDataExchange {
  public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    bool m_bSaveAndValidate;  // true: controls to members
    CDialog* m_pDlgWnd;
    bool m_bFailed = false;  // a control named in the exchange does not exist
};

// Binds `control` to the dialog's control `id`.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// An edit's (or any control's) text.
void DDX_Text(CDataExchange* pDX, int id, std::u16string& value);
// The same for a long text: a read-only text box shares it instead of taking a copy.
void DDX_Text(CDataExchange* pDX, int id, SharedText& value);
// A text kept as its bytes, for a read-only text box that converts what it shows. Saving keeps
// `value`: the box cannot change it.
void DDX_Text(CDataExchange* pDX, int id, std::shared_ptr<const TextSource>& value);
// A combo box's current text. Saving reads the selected item's text (empty with no selection);
// loading into a drop-down list selects the first item starting with `value` (ASCII letters
// without case) and leaves the selection alone when none does.
void DDX_CBString(CDataExchange* pDX, int id, std::u16string& value);
// A check box's state: 1 checked, 0 not.
void DDX_Check(CDataExchange* pDX, int id, int& value);

}  // namespace framework
