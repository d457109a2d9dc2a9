/*
 * Makes the Qt widget that stands for one template control. MakeControl picks a maker by the
 * control's kind; the widget becomes a child of the dialog window, which therefore owns it, while
 * a wrapper, if there is one, passes to the caller. User actions leave through the two handlers,
 * which are given the control's id, so nothing here needs to know the dialog class.
 */
#include "framework/dialog_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <string>

#include "framework/combo_box.h"
#include "framework/list_accessible.h"
#include "framework/menu_qt.h"
#include "framework/resource_module.h"
#include "framework/shared_text.h"
#include "framework/text_qt.h"
#include "framework/text_view.h"

namespace framework {

namespace {

// The largest picture of icon resource `iconId`.
QPixmap IconPixmap(std::uint32_t iconId) {
    const IconResource* icon = FindIconResource(iconId);
    if (icon == nullptr) {
        return {};
    }
    QPixmap best;
    for (const std::string& data : icon->images) {
        QPixmap image;
        // Pictures that do not decode are skipped, and of equally wide ones the first stays. With
        // none usable the result is a null pixmap.
        if (image.loadFromData(reinterpret_cast<const uchar*>(data.data()),
                               static_cast<uint>(data.size())) &&
            image.width() > best.width()) {
            best = image;
        }
    }
    return best;
}

QWidget* MakeStaticText(const DialogControl& control, QWidget* window) {
    auto* label = new QLabel(window);
    // Marked before it has a text: a reader may ask about it as soon as it does.
    if (IsRule(control)) {
        MarkDecorative(label);
    }
    label->setText(ToQString(control.text));
    // Plain text keeps Qt from reading angle brackets in a label as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The low four bits hold one value rather than separate flags, so they are compared as a
    // whole.
    label->setWordWrap((control.style & 0xF) != SS_LEFTNOWORDWRAP);
    return label;
}

QWidget* MakeIcon(const DialogControl& control, QWidget* window) {
    auto* label = new QLabel(window);
    MarkDecorative(label);
    label->setPixmap(IconPixmap(control.iconId));
    return label;
}

QWidget* MakeEdit(const DialogControl& control, QWidget* window) {
    auto* edit = new QLineEdit(ToQString(control.text), window);
    if ((control.style & ES_PASSWORD) != 0) {
        edit->setEchoMode(QLineEdit::Password);
    }
    return edit;
}

QWidget* MakeTextBox(const DialogControl& control, QWidget* window) {
    auto* box = new TextView(window);
    box->SetText(SharedText(control.text));
    return box;
}

MadeControl MakeComboBox(const DialogControl& control, QWidget* window,
                         const ControlHandlers& handlers) {
    auto* combo = new QComboBox(window);
    MarkNamedByLabel(combo);
    combo->setEditable(false);
    // The sort style goes on before the items do, so each AddString below runs with it in place.
    CComboBox::SetSortedStyle(combo, (control.style & CBS_SORT) != 0);
    const int id = control.id;
    // `activated` reports only a user's pick, so filling the list below does not run the handler.
    // The handler and id are captured by value because the caller's ControlHandlers is a local
    // that is gone when the user acts.
    QObject::connect(combo, &QComboBox::activated, window,
                     [selChange = handlers.selChange, id](int) { selChange(id); });
    auto box = std::make_unique<CComboBox>();
    box->Attach(combo);
    // The template's initial data goes in the ordinary way.
    for (const std::u16string& item : control.initialItems) {
        box->AddString(item);
    }
    return {combo, std::move(box)};
}

QWidget* MakeButton(const DialogControl& control, QWidget* window,
                    const ControlHandlers& handlers) {
    auto* button = new QPushButton(MenuText(control.text), window);
    button->setDefault(control.kind == ControlKind::DefaultPushButton);
    // Without this the focus would turn a plain button into the default one, and the dialog's
    // Enter handling, which looks for isDefault(), would press it.
    button->setAutoDefault(false);
    const int id = control.id;
    QObject::connect(button, &QPushButton::clicked, window,
                     [press = handlers.press, id] { press(id); });
    return button;
}

QWidget* MakeCheckBox(const DialogControl& control, QWidget* window) {
    // Takes no handler: the box toggles by itself and the dialog reads its state from the widget.
    return new QCheckBox(MenuText(control.text), window);
}

}  // namespace

bool IsRule(const DialogControl& control) {
    // "____" is a rule, "_a" is not. The check for an empty text is needed because
    // find_first_not_of() gives npos there too.
    return control.kind == ControlKind::StaticText && !control.text.empty() &&
           control.text.find_first_not_of(u'_') == std::u16string::npos;
}

MadeControl MakeControl(const DialogControl& control, QWidget* window,
                        const ControlHandlers& handlers) {
    switch (control.kind) {
        case ControlKind::StaticText:
            // A null wrapper tells the caller to attach a plain CWnd to the widget itself.
            return {MakeStaticText(control, window), nullptr};
        case ControlKind::Icon:
            return {MakeIcon(control, window), nullptr};
        case ControlKind::Edit:
            return {MakeEdit(control, window), nullptr};
        case ControlKind::MultiLineReadOnlyEdit:
            return {MakeTextBox(control, window), nullptr};
        case ControlKind::ComboDropDownList:
            return MakeComboBox(control, window, handlers);
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
            return {MakeButton(control, window, handlers), nullptr};
        case ControlKind::CheckBox:
            return {MakeCheckBox(control, window), nullptr};
    }
    return {};
}

}  // namespace framework
