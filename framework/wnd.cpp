/*
 * Offers window operations on top of an attached Qt widget. The operations fetch it through
 * GetSafeHwnd, and with none attached they do nothing or return an empty value, so they may be
 * called before Attach and after Detach. Text, visibility and geometry are kept in the widget
 * itself, not in copies here. Commands are separate: they go to OnCmdMsg and need no widget.
 */
#include "framework/wnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include "framework/geometry_qt.h"
#include "framework/text_qt.h"
#include "framework/text_view.h"

namespace framework {

CWnd::~CWnd() = default;

// Only the reference changes: a widget attached earlier is neither hidden nor deleted here.
void CWnd::Attach(QWidget* widget) {
    m_widget = widget;
}

// The widget lives on, and this object no longer acts on it. Null when nothing was attached.
QWidget* CWnd::Detach() {
    QWidget* widget = m_widget;
    m_widget = nullptr;
    return widget;
}

QWidget* CWnd::GetSafeHwnd() const {
    return m_widget.data();
}

// A window's text is what the control shows: a label's or an edit's text, a button's caption,
// a drop-down list's selected item, a top-level window's title.
void CWnd::SetWindowText(std::u16string_view text) {
    QWidget* w = GetSafeHwnd();
    if (w == nullptr) {
        return;
    }
    // Tested ahead of the conversion to QString, because this control takes the UTF-16 text
    // itself.
    if (auto* box = dynamic_cast<TextView*>(w)) {
        box->SetText(SharedText(std::u16string(text)));
        return;
    }
    const QString value = ToQString(text);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(value);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A drop-down list has no text of its own to set.
        if (combo->isEditable()) {
            combo->setEditText(value);
        }
    } else {
        // Any other widget takes the text as its window title, which shows only on a top-level
        // window.
        w->setWindowTitle(value);
    }
}

std::u16string CWnd::GetWindowText() const {
    QWidget* w = GetSafeHwnd();
    if (w == nullptr) {
        return {};
    }
    // The kinds are tested in the same order as in SetWindowText, so a text is read from the
    // property it was written to.
    if (const auto* box = dynamic_cast<const TextView*>(w)) {
        return box->ReportedText();
    }
    QString value;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        value = label->text();
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        value = line->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        value = button->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // For a list that is not editable this is the selected item, although SetWindowText leaves
        // such a list unchanged.
        value = combo->currentText();
    } else {
        value = w->windowTitle();
    }
    return value.toStdU16String();
}

void CWnd::ShowWindow(int command) {
    if (QWidget* w = GetSafeHwnd()) {
        // Zero hides; any other value simply shows the widget, with no minimizing or maximizing.
        w->setVisible(command != 0);
    }
}

void CWnd::UpdateWindow() {
    if (QWidget* w = GetSafeHwnd()) {
        // Only schedules a repaint: nothing has been drawn yet on return, and several calls may
        // end in one paint.
        w->update();
    }
}

bool CWnd::IsWindowVisible() const {
    QWidget* w = GetSafeHwnd();
    // False also when a parent is hidden; a window merely covered by others still counts as
    // visible.
    return w != nullptr && w->isVisible();
}

void CWnd::SetFocus() {
    if (QWidget* w = GetSafeHwnd()) {
        w->setFocus(Qt::OtherFocusReason);
    }
}

void CWnd::SetAccessibleName(std::u16string_view name) {
    if (QWidget* w = GetSafeHwnd()) {
        w->setAccessibleName(ToQString(name));
    }
}

Rect CWnd::GetClientRect() const {
    if (QWidget* w = GetSafeHwnd()) {
        // In the widget's own coordinates, so the corner is 0, 0 wherever the window stands.
        return {0, 0, w->width(), w->height()};
    }
    return {};
}

void CWnd::ClientToScreen(Point* point) const {
    QWidget* w = GetSafeHwnd();
    // With no widget or a null pointer nothing is converted, and the caller's point keeps its
    // values.
    if (w != nullptr && point != nullptr) {
        *point = FromQPoint(w->mapToGlobal(ToQPoint(*point)));
    }
}

void CWnd::ScreenToClient(Point* point) const {
    QWidget* w = GetSafeHwnd();
    if (w != nullptr && point != nullptr) {
        *point = FromQPoint(w->mapFromGlobal(ToQPoint(*point)));
    }
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    QWidget* w = GetSafeHwnd();
    if (w == nullptr) {
        return;
    }
    QRect area;
    // An owner that has no widget is treated like no owner, and the window goes to the middle of
    // the primary screen's usable area.
    if (alternateOwner != nullptr && alternateOwner->GetSafeHwnd() != nullptr) {
        QWidget* owner = alternateOwner->GetSafeHwnd();
        // A child widget's own position is relative to its parent, so the corner is mapped to
        // screen coordinates.
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    // The frame includes title bar and borders, and move places the frame's corner. For an owner
    // of 800 by 600 at 100, 100 and a frame of 400 by 200, the corner lands at 300, 300.
    QRect frame = w->frameGeometry();
    frame.moveCenter(area.center());
    w->move(frame.topLeft());
}

bool CWnd::SendCommand(CommandId id) {
    // OnCmdMsg is virtual, so a derived class's routing applies. The result tells whether anyone
    // handled the command.
    return OnCmdMsg(id, CmdMsg::Command, nullptr);
}

}  // namespace framework
