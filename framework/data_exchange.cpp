/*
 * Moves values between a dialog's members and its controls, one call per control.
 * m_bSaveAndValidate sets the direction: true reads the control into the member, false writes the
 * member to the control. A missing control sets m_bFailed and leaves the value alone, and later
 * calls still run, so the caller has to test the flag at the end.
 */
#include "framework/data_exchange.h"

#include <QCheckBox>
#include <QComboBox>

#include "framework/combo_box.h"
#include "framework/dialog.h"
#include "framework/text_qt.h"
#include "framework/text_view.h"
#include "platform/ascii_fold.h"

namespace framework {
namespace {

// A null exchange or dialog returns null without marking a failure; only an id the dialog does not
// have marks one.
CWnd* Control(CDataExchange* pDX, int id) {
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr) {
        return nullptr;
    }
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (control == nullptr) {
        pDX->m_bFailed = true;
    }
    return control;
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (CWnd* found = Control(pDX, id)) {
        // Repeated exchanges find the control already bound and skip the second Attach.
        if (control.GetSafeHwnd() != found->GetSafeHwnd()) {
            control.Attach(found->GetSafeHwnd());
        }
    }
}

void DDX_Text(CDataExchange* pDX, int id, std::u16string& value) {
    CWnd* control = Control(pDX, id);
    if (control == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = control->GetWindowText();
    } else {
        control->SetWindowText(value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, SharedText& value) {
    CWnd* control = Control(pDX, id);
    if (control == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = SharedText(control->GetWindowText());
    } else if (auto* box = dynamic_cast<TextView*>(control->GetSafeHwnd())) {
        box->SetText(value);
    } else {
        control->SetWindowText(value.View());
    }
}

void DDX_Text(CDataExchange* pDX, int id, std::shared_ptr<const TextSource>& value) {
    CWnd* control = Control(pDX, id);
    // The lookup comes first, so a missing control is reported even when saving, which otherwise
    // does nothing.
    if (control == nullptr || pDX->m_bSaveAndValidate) {
        return;
    }
    if (auto* box = dynamic_cast<TextView*>(control->GetSafeHwnd())) {
        // A null source is shown as an empty text, so the box does not keep its old content.
        box->SetSource(value != nullptr ? value : std::make_shared<Utf16TextSource>(SharedText()));
    } else {
        control->SetWindowText(value != nullptr ? ConvertedText(*value) : std::u16string());
    }
}

void DDX_CBString(CDataExchange* pDX, int id, std::u16string& value) {
    CWnd* control = Control(pDX, id);
    if (control == nullptr) {
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(control->GetSafeHwnd());
    // A control that is not a combo box is treated as plain text.
    if (combo == nullptr) {
        DDX_Text(pDX, id, value);
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = combo->currentText().toStdU16String();
        return;
    }
    if (combo->isEditable()) {
        combo->setEditText(ToQString(value));
        return;
    }
    for (int i = 0; i < combo->count(); ++i) {
        // The first prefix match wins, even over a later exact one: "ab" selects "Abc" when that
        // stands before "ab".
        if (platform::StartsWithNoCaseAscii(combo->itemText(i).toStdU16String(), value)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    CWnd* control = Control(pDX, id);
    auto* box = control != nullptr ? qobject_cast<QCheckBox*>(control->GetSafeHwnd()) : nullptr;
    if (box == nullptr) {
        if (control != nullptr) {
            // A control that exists but is no check box also counts as a failure.
            pDX->m_bFailed = true;
        }
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = box->isChecked() ? 1 : 0;
    } else {
        // Any nonzero value checks the box, so a 5 loaded here is saved back as 1.
        box->setChecked(value != 0);
    }
}

}  // namespace framework
