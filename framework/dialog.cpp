/*
 * Turns a dialog template into a Qt window with its controls, runs it through the modal host and
 * hands back the result. CreateControls fills lists that share the template's index, so position i
 * means the same control in the template, the wrappers and the pixel rectangles; tab order, label
 * names and resizing all rest on that. Button clicks, Enter, Escape and closing the window come
 * together in PressButton, which leads to OnOK, OnCancel or the command map. EndDialog records the
 * result and finishes the window, and DestroyControls takes the widgets down before DoModal
 * returns.
 */
#include "framework/dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

#include "framework/combo_box.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/dialog_controls.h"
#include "framework/dialog_window.h"
#include "framework/list_accessible.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/text_qt.h"

namespace framework {
namespace {

// Dialog units scale with the dialog font: horizontally a quarter of its average character
// width, vertically an eighth of its height.
struct DialogUnits {
    int baseX;
    int baseY;
    QRect ToPixels(const DialogUnitRect& r) const {
        // Whole-number division drops the fraction: with baseX 7, a width of 50 units gives 350 /
        // 4 = 87 pixels.
        return {r.x * baseX / 4, r.y * baseY / 8, r.cx * baseX / 4, r.cy * baseY / 8};
    }
};

DialogUnits UnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The alphabet has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it: 390 pixels give 15, then 16 / 2 = 8.
    const int baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return {std::max(baseX, 1), std::max(metrics.height(), 1)};
}

// The window's title, font and size as the template states them; the units its controls are
// placed in.
DialogUnits SetUpWindow(QDialog& window, const DialogTemplate& dialogTemplate, QSize& size) {
    window.setWindowTitle(ToQString(dialogTemplate.title));
    const QFont font = DialogFont(window.font(), dialogTemplate);
    // The font goes on before the controls are made: as children they take it from the window, and
    // the units below are measured with the same one.
    window.setFont(font);
    const DialogUnits units = UnitsOf(font);
    const QRect pixels = units.ToPixels(dialogTemplate.rect);
    // Here `size` is the dialog's m_templateSize, the base that FitGrowingControls measures growth
    // from, so it is set before the window is resized. The floor of 1 keeps an empty template
    // rectangle from giving an empty window.
    size = QSize(std::max(pixels.width(), 1), std::max(pixels.height(), 1));
    window.resize(size);
    return units;
}

// Qt cannot put a button into the window system's caption; the OK sits in the dialog's top right
// corner instead.
void AddCaptionOk(QDialog& window, std::function<void()> press) {
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("CaptionOk"));
    // Qt makes an auto-default button the default one while it has the focus; switched off, this
    // button cannot take Enter away from the template's default button.
    ok->setAutoDefault(false);
    ok->adjustSize();
    // Needs the width that adjustSize() has just set. The button is no template control, so
    // GetDlgItem and the tab order built by position do not know it.
    ok->move(window.width() - ok->width(), 0);
    QObject::connect(ok, &QPushButton::clicked, &window, std::move(press));
}

// Multi-line text boxes are what a dialog that shows text holds: they take whatever size the
// dialog gains, whichever widget stands behind the control. Statics, buttons and combo boxes
// give the same style bit other meanings.
bool GrowsWithDialog(const DialogControl& control) {
    switch (control.kind) {
        case ControlKind::StaticText:
        case ControlKind::Icon:
        case ControlKind::ComboDropDownList:
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::CheckBox:
            return false;
        default:
            return (control.style & ES_MULTILINE) != 0;
    }
}

// A dialog that shows text may be made larger, never smaller than its template; the others keep
// the size their fixed layout was made for.
void SetSizeRule(QDialog& window, const DialogTemplate& dialogTemplate, QSize size) {
    if (std::any_of(dialogTemplate.controls.begin(), dialogTemplate.controls.end(),
                    GrowsWithDialog)) {
        window.setMinimumSize(size);
        window.setSizeGripEnabled(true);
    } else {
        window.setFixedSize(size);
    }
}

// Controls that a label names: text boxes and lists.
bool TakesALabel(const DialogControl& control) {
    switch (control.kind) {
        case ControlKind::StaticText:
        case ControlKind::Icon:
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::CheckBox:
            return false;
        // Edits, text boxes and drop-down lists end up here, and so would a new kind of control
        // until it gets a case above.
        default:
            return true;
    }
}

// A label's text as a name: without its colon and access-key marks.
QString NameFromLabel(std::u16string_view text) {
    QString name = ToQString(text).trimmed();
    name.remove(QLatin1Char('&'));
    // The first trim brings a colon before trailing blanks to the end, the last one removes a
    // blank that stood before it: "File &name : " becomes "File name".
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name.trimmed();
}

}  // namespace

QFont DialogFont(QFont windowFont, const DialogTemplate& dialogTemplate) {
    if (!dialogTemplate.fontName.empty()) {
        windowFont.setFamily(ToQString(dialogTemplate.fontName));
    }
    // setPointSize() takes only sizes above 0; a template without a size keeps the window's own,
    // as one without a font name keeps its family.
    if (dialogTemplate.fontSize > 0) {
        windowFont.setPointSize(dialogTemplate.fontSize);
    }
    return windowFont;
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_dialog != nullptr) {
        m_dialog->FitGrowingControls();
    }
}

void DialogWindow::accept() {
    if (m_dialog != nullptr) {
        // Goes through OnOK rather than closing at once, so a failed data exchange can keep the
        // dialog open.
        m_dialog->PressButton(IDOK);
    } else {
        QDialog::accept();
    }
}

void DialogWindow::reject() {
    if (m_dialog != nullptr) {
        // QDialog calls reject() for Escape and for the window's close button, so both run
        // OnCancel and any override of it.
        m_dialog->PressButton(IDCANCEL);
    } else {
        QDialog::reject();
    }
}

void DialogWindow::done(int result) {
    // Only EndDialog finishes a dialog that has an owner object.
    if (m_dialog != nullptr) {
        m_dialog->EndDialog(result);
    } else {
        QDialog::done(result);
    }
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && m_dialog != nullptr) {
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                // click() sends the same signal as the mouse, so the button's own handler runs.
                // The handler may end the dialog, so nothing more is done here afterwards.
                button->click();
                return;
            }
        }
        // No default button: Enter is the framework's default OK.
        m_dialog->PressButton(IDOK);
        return;
    }
    QDialog::keyPressEvent(event);
}

CDialog::CDialog(std::uint32_t templateId, CWnd* /*parent*/) : m_templateId(templateId) {}

CDialog::~CDialog() {
    DestroyControls();
}

QDialog* CDialog::Widget() const {
    return m_window;
}

int CDialog::DoModal() {
    // The same object can be run again: without this reset IsEnded() would still be true from the
    // last run. The result stays -1 until EndDialog sets it.
    m_ended = false;
    m_result = -1;
    if (!CreateControls()) {
        return -1;
    }
    CurrentModalHost().RunDialog(*this);
    if (!m_ended) {
        // A host that gave up on the dialog counts as a cancel.
        EndDialog(IDCANCEL);
    }
    const int result = m_result;
    DestroyControls();
    return result;
}

bool CDialog::CreateControls() {
    // Starts from empty lists; leftovers would shift every index against the template.
    DestroyControls();
    m_template = FindDialogTemplate(m_templateId);
    if (m_template == nullptr) {
        return false;
    }
    InstallAccessibility();
    auto* window = new DialogWindow(this);
    m_window = window;
    Attach(window);
    const DialogUnits units = SetUpWindow(*window, *m_template, m_templateSize);

    // The handlers hold `this`, so the widgets must not outlive the dialog object; the destructor
    // sees to that through DestroyControls.
    const ControlHandlers handlers{[this](int id) { PressButton(id); },
                                   [this](int id) { NotifySelChange(id); }};
    for (const DialogControl& control : m_template->controls) {
        MadeControl made = MakeControl(control, window, handlers);
        QRect geometry = units.ToPixels(control.rect);
        if (control.kind == ControlKind::ComboDropDownList) {
            // A template gives a drop-down list the height of its open list; closed, it is one
            // line.
            geometry.setHeight(made.widget->sizeHint().height());
        }
        made.widget->setGeometry(geometry);
        m_templateGeometry.push_back(geometry);
        made.widget->setProperty("dialogControlId", control.id);
        // Combo boxes bring their own CComboBox, which the combo functions look for by
        // dynamic_cast; the other controls get a plain CWnd.
        if (!made.wrapper) {
            made.wrapper = std::make_unique<CWnd>();
            made.wrapper->Attach(made.widget);
        }
        m_controls.push_back(std::move(made.wrapper));
    }
    if ((m_template->exStyle & WS_EX_CAPTIONOKBTN) != 0) {
        AddCaptionOk(*window, [this] { PressButton(IDOK); });
    }
    // These steps come after the loop because they compare controls with one another and need all
    // the rectangles.
    SetTabOrderByPosition();
    NameControlsByTheirLabels();
    SetSizeRule(*window, *m_template, m_templateSize);
    return true;
}

void CDialog::NameControlsByTheirLabels() {
    const std::size_t count = std::min(m_controls.size(), m_templateGeometry.size());
    // A control's label is the static text on its line just to its left, else the nearest one
    // above it; a reader names the control after it.
    for (std::size_t i = 0; i < count; ++i) {
        QWidget* widget = m_controls[i]->GetSafeHwnd();
        if (widget == nullptr || !TakesALabel(m_template->controls[i])) {
            continue;
        }
        const QRect& at = m_templateGeometry[i];
        // `count` is no valid position and stands for "no label found yet".
        std::size_t best = count;
        bool bestBeside = false;
        int bestDistance = 0;
        for (std::size_t j = 0; j < count; ++j) {
            const DialogControl& label = m_template->controls[j];
            if (label.kind != ControlKind::StaticText || IsRule(label) || label.text.empty()) {
                continue;
            }
            const QRect& where = m_templateGeometry[j];
            // Beside means wholly to the left and sharing at least one pixel row; above means
            // wholly higher and sharing at least one pixel column.
            const bool beside = where.right() < at.left() && where.top() <= at.bottom() &&
                                where.bottom() >= at.top();
            const bool above = where.bottom() < at.top() && where.right() >= at.left() &&
                               where.left() <= at.right();
            if (!beside && !above) {
                continue;
            }
            const int distance = beside ? at.left() - where.right() : at.top() - where.bottom();
            // A label beside the control beats one above it at any distance; within the same sort
            // the nearer wins, and a tie keeps the one listed first. With a label ending at x 49
            // and a box starting at 60, the distance is 11.
            if (best == count || (beside && !bestBeside) ||
                (beside == bestBeside && distance < bestDistance)) {
                best = j;
                bestBeside = beside;
                bestDistance = distance;
            }
        }
        if (best == count) {
            continue;
        }
        widget->setAccessibleName(NameFromLabel(m_template->controls[best].text));
        if (auto* label = qobject_cast<QLabel*>(m_controls[best]->GetSafeHwnd())) {
            // A label has one buddy: when two controls pick the same label both take its name, but
            // the later one in the template keeps the buddy.
            label->setBuddy(widget);
        }
    }
}

void CDialog::SetTabOrderByPosition() {
    // The keyboard walks the controls as a reader does: line by line from the top, each line
    // from the left, whatever order the template lists them in.
    m_tabOrder.clear();
    for (std::size_t i = 0; i < m_controls.size() && i < m_templateGeometry.size(); ++i) {
        const QWidget* widget = m_controls[i]->GetSafeHwnd();
        if (widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) != 0) {
            m_tabOrder.push_back(i);
        }
    }
    std::stable_sort(m_tabOrder.begin(), m_tabOrder.end(), [this](std::size_t a, std::size_t b) {
        const QRect& first = m_templateGeometry[a];
        const QRect& second = m_templateGeometry[b];
        // Lines are told apart by the exact top pixel, so controls at y 20 and y 21 count as two
        // lines. Equal places keep their template order, as the sort is stable.
        return first.y() != second.y() ? first.y() < second.y() : first.x() < second.x();
    });
    // Qt links two widgets per call, so the chain is built from front to back; another order of
    // calls could break links already made.
    for (std::size_t k = 1; k < m_tabOrder.size(); ++k) {
        QWidget::setTabOrder(m_controls[m_tabOrder[k - 1]]->GetSafeHwnd(),
                             m_controls[m_tabOrder[k]]->GetSafeHwnd());
    }
}

void CDialog::FitGrowingControls() {
    if (m_template == nullptr || m_window == nullptr) {
        return;
    }
    const QSize gained = m_window->size() - m_templateSize;
    for (std::size_t i = 0;
         i < m_controls.size() && i < m_template->controls.size() && i < m_templateGeometry.size();
         ++i) {
        QWidget* widget = m_controls[i]->GetSafeHwnd();
        if (widget == nullptr || !GrowsWithDialog(m_template->controls[i])) {
            continue;
        }
        // Growth is added to the template's rectangle, not the current one, so repeated resizes do
        // not add up. A window grown from 300x200 to 340x230 turns a 280x100 box into 320x130, its
        // top left corner staying put.
        const QRect& original = m_templateGeometry[i];
        widget->setGeometry(original.x(), original.y(),
                            original.width() + std::max(gained.width(), 0),
                            original.height() + std::max(gained.height(), 0));
    }
}

void CDialog::DestroyControls() {
    // The wrappers go while their widgets still exist; deleting the window then deletes the
    // widgets as its children. m_template stays set, which is why the other methods also check
    // their index against m_controls. A second call finds nothing left to do.
    m_controls.clear();
    m_templateGeometry.clear();
    m_tabOrder.clear();
    if (m_window != nullptr) {
        m_window->Orphan();
        Detach();
        delete m_window;
        m_window = nullptr;
    }
}

bool CDialog::OnInitDialog() {
    // An override that wants the members shown in the controls has to call this base or
    // UpdateData(false) itself.
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    // State comes before Finish(), so whoever looks at the dialog once the window reacts already
    // sees it ended with its result. It also works with no window; a later call overwrites the
    // result.
    m_ended = true;
    m_result = result;
    if (m_window != nullptr) {
        m_window->Finish(result);
    }
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.m_bFailed;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

CWnd* CDialog::GetDlgItem(int id) {
    if (m_template == nullptr) {
        return nullptr;
    }
    // Ids may repeat, as IDC_STATIC does, and the first in template order wins. Before the
    // controls are made and after they are gone the result is null.
    for (std::size_t i = 0; i < m_controls.size() && i < m_template->controls.size(); ++i) {
        if (m_template->controls[i].id == id) {
            return m_controls[i].get();
        }
    }
    return nullptr;
}

void CDialog::SetDlgItemText(int id, std::u16string_view text) {
    if (CWnd* control = GetDlgItem(id)) {
        control->SetWindowText(text);
    }
}

std::u16string CDialog::GetDlgItemText(int id) const {
    // GetDlgItem is not const but changes nothing. A missing control gives an empty text, just
    // like an empty one.
    CWnd* control = const_cast<CDialog*>(this)->GetDlgItem(id);
    return control != nullptr ? control->GetWindowText() : std::u16string();
}

void CDialog::RunInitialisation() {
    // OnInitDialog may be overridden by code that destroys this dialog. The token is held outside
    // the object and checked first, before a member is read.
    const std::weak_ptr<const void> life = GetLifeToken();
    const bool defaultFocus = OnInitDialog();
    if (life.expired() || !defaultFocus || m_ended || m_template == nullptr) {
        return;
    }
    // The first tab stop in the order Tab walks the controls; without one, the first control
    // that takes the focus at all (a read-only text box, which the keys then scroll).
    for (const std::size_t i : m_tabOrder) {
        if (i < m_template->controls.size() && (m_template->controls[i].style & WS_TABSTOP) != 0) {
            m_controls[i]->SetFocus();
            return;
        }
    }
    if (!m_tabOrder.empty()) {
        m_controls[m_tabOrder.front()]->SetFocus();
    }
}

void CDialog::PressButton(int id) {
    switch (id) {
        case IDOK:
            OnOK();
            break;
        case IDCANCEL:
            OnCancel();
            break;
        default:
            OnCmdMsg(static_cast<CommandId>(id), CmdMsg::Command, nullptr);
            break;
    }
}

bool CDialog::ChooseComboItem(int id, int index) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (combo == nullptr || index < 0 || index >= combo->GetCount()) {
        return false;
    }
    combo->SetCurSel(index);
    // Qt sends the combo box's `activated` signal for a user's pick, not for a selection set by
    // code, so the handler is run by hand.
    NotifySelChange(id);
    return true;
}

bool CDialog::ChooseComboItem(int id, std::u16string_view text) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (combo == nullptr) {
        return false;
    }
    for (int i = 0; i < combo->GetCount(); ++i) {
        // The text must match exactly, case included; of equal items the first is chosen.
        if (combo->GetLBText(i) == text) {
            return ChooseComboItem(id, i);
        }
    }
    return false;
}

void CDialog::OnSelChange(int id, std::function<void()> handler) {
    m_selChange[id] = std::move(handler);
}

void CDialog::NotifySelChange(int id) {
    const auto it = m_selChange.find(id);
    if (it != m_selChange.end() && it->second) {
        // Runs a copy, since the handler may register another one for this id or destroy the
        // dialog, and with it the stored function.
        const std::function<void()> handler = it->second;
        handler();
    }
}

bool CDialog::SetCheckBox(int id, bool checked) {
    CWnd* control = GetDlgItem(id);
    auto* box = control != nullptr ? qobject_cast<QCheckBox*>(control->GetSafeHwnd()) : nullptr;
    if (box == nullptr) {
        return false;
    }
    if (box->isChecked() != checked) {
        // A click, unlike setChecked(), also sends the clicked signal, as a user's press would.
        box->click();
    }
    return true;
}

std::vector<DialogField> CDialog::DescribeFields() const {
    std::vector<DialogField> fields;
    if (m_template == nullptr) {
        return fields;
    }
    for (std::size_t i = 0; i < m_controls.size() && i < m_template->controls.size(); ++i) {
        const DialogControl& control = m_template->controls[i];
        DialogField field;
        field.id = control.id;
        field.kind = control.kind;
        // What a masked edit holds is nobody's to report.
        if ((control.style & ES_PASSWORD) == 0) {
            field.text = m_controls[i]->GetWindowText();
        }
        // Other kinds keep the field's defaults: no items, selected -1 and, unless it is a check
        // box, checked false.
        if (const auto* combo = dynamic_cast<const CComboBox*>(m_controls[i].get())) {
            for (int k = 0; k < combo->GetCount(); ++k) {
                field.items.push_back(combo->GetLBText(k));
            }
            field.selected = combo->GetCurSel();
        }
        if (const auto* box = qobject_cast<const QCheckBox*>(m_controls[i]->GetSafeHwnd())) {
            field.checked = box->isChecked();
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

}  // namespace framework
