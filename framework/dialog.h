#pragma once

// A modal dialog on a template held as data. DoModal makes the dialog's window and its controls
// (real widgets, whichever modal host runs) and hands the dialog to the modal host, which runs
// the initialisation and then the user's part until EndDialog. The window goes when DoModal
// returns; the members keep what data exchange put into them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QRect>
#include <QSize>

#include "framework/dialog_template.h"
#include "framework/wnd.h"

class QDialog;

namespace framework {

class CDataExchange;
class DialogWindow;

// One control as the dialog shows it, for hosts that report a dialog's contents.
struct DialogField {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::StaticText;
    std::u16string text;
    std::vector<std::u16string> items;  // combo boxes
    int selected = -1;                  // combo boxes
    bool checked = false;               // check boxes
};

class CDialog : public CWnd {
  public:
    // `parent` is accepted for the call's shape; dialogs run with no owner window.
    explicit CDialog(std::uint32_t templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // IDOK or IDCANCEL (or what EndDialog was given); -1 when the template is missing.
    virtual int DoModal();

    // Initialisation. Base: data exchange from members to controls; returns true so that the
    // framework gives the focus to the first control that takes it. Tab walks the controls by
    // their place on the screen, line by line from the top left.
    virtual bool OnInitDialog();
    // Base: data exchange from controls to members; when it succeeds, EndDialog(IDOK).
    virtual void OnOK();
    // Base: EndDialog(IDCANCEL).
    virtual void OnCancel();

    void EndDialog(int result);
    bool UpdateData(bool saveAndValidate = true);

    // The control `id` (the first one for IDC_STATIC), or null.
    CWnd* GetDlgItem(int id);
    void SetDlgItemText(int id, std::u16string_view text);
    std::u16string GetDlgItemText(int id) const;

    std::uint32_t GetTemplateId() const { return m_templateId; }
    const DialogTemplate* GetTemplate() const { return m_template; }
    QDialog* Widget() const;

    // For modal hosts.
    // Runs OnInitDialog and sets the focus when it returns true.
    void RunInitialisation();
    bool IsEnded() const { return m_ended; }
    int GetResult() const { return m_result; }
    // What a user's press of a button does: IDOK runs OnOK, IDCANCEL OnCancel.
    void PressButton(int id);
    // What a user's pick in a combo box does: the item is selected, then the CBN_SELCHANGE
    // entry of the control runs. False when there is no such control or item.
    bool ChooseComboItem(int id, int index);
    bool ChooseComboItem(int id, std::u16string_view text);
    // What a user's click on check box `id` does when its state is not `checked`. False when
    // there is no such check box.
    bool SetCheckBox(int id, bool checked);
    // The controls in template order.
    std::vector<DialogField> DescribeFields() const;
    // The window's size changed: multi-line text boxes keep their template's distance to the
    // dialog's right and bottom edges, whatever widget stands behind them.
    void FitGrowingControls();

  protected:
    // Data exchange. Base: nothing.
    virtual void DoDataExchange(CDataExchange* pDX);
    // Message-map entry: `handler` runs when the user changes the selection of combo box `id`.
    void OnSelChange(int id, std::function<void()> handler);

  private:
    bool CreateControls();
    void SetTabOrderByPosition();
    // Each text box and list takes its label's text as its accessible name.
    void NameControlsByTheirLabels();
    void DestroyControls();
    void NotifySelChange(int id);

    std::uint32_t m_templateId;
    const DialogTemplate* m_template = nullptr;
    DialogWindow* m_window = nullptr;
    // Wrappers of the controls, by template position.
    std::vector<std::unique_ptr<CWnd>> m_controls;
    // The template's size and each control's rectangle in pixels, by template position.
    QSize m_templateSize;
    std::vector<QRect> m_templateGeometry;
    // Template positions of the controls that take the focus, in the order Tab walks them.
    std::vector<std::size_t> m_tabOrder;
    std::map<int, std::function<void()>> m_selChange;
    bool m_ended = false;
    int m_result = -1;
};

}  // namespace framework
