/*
 * Watches the key events of the whole application and turns those aimed at one window into
 * commands or the opening of its menu. The event filter passes key presses to OnKeyPress, which
 * tries Alt, F10 and then the accelerator table, while m_altAlone carries the state from an Alt
 * press to its release. Commands and menu openings go through zero timers, so they run from the
 * event loop after the key event.
 */
#include "framework/frame_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace framework {
namespace {

Qt::KeyboardModifiers ModifiersOf(std::uint8_t fVirt) {
    Qt::KeyboardModifiers modifiers;
    if ((fVirt & FSHIFT) != 0) {
        modifiers |= Qt::ShiftModifier;
    }
    if ((fVirt & FCONTROL) != 0) {
        modifiers |= Qt::ControlModifier;
    }
    if ((fVirt & FALT) != 0) {
        modifiers |= Qt::AltModifier;
    }
    return modifiers;
}

bool KeyMatches(std::uint16_t key, int qtKey) {
    switch (key) {
        case VK_RETURN:
            return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
        case VK_F10:
            return qtKey == Qt::Key_F10;
        default:
            // Letters and digits share their codes with Qt's keys.
            return qtKey == key;
    }
}

// The modifiers that choose a shortcut; the keypad flag only says where the key sits.
constexpr Qt::KeyboardModifiers kChoosing =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

FrameKeys::FrameKeys(QWidget* window, AcceleratorResource table,
                     std::function<void(CommandId)> send, std::function<void()> openMenu)
    : m_window(window),
      m_table(std::move(table)),
      m_send(std::move(send)),
      m_openMenu(std::move(openMenu)) {
    qApp->installEventFilter(this);
}

FrameKeys::~FrameKeys() {
    qApp->removeEventFilter(this);
}

// The type test must come before the unchecked cast, since a filter on the application also sees
// objects that are not widgets. Widgets of another top-level window, such as a dialog, do not
// match.
bool FrameKeys::IsOurs(QObject* watched) const {
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window;
}

bool FrameKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (!IsOurs(watched)) {
                m_altAlone = false;
                return false;
            }
            return OnKeyPress(*static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt && m_altAlone && IsOurs(watched)) {
                m_altAlone = false;
                // After the release has been handled, not inside it.
                QTimer::singleShot(0, m_window, m_openMenu);
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
            m_altAlone = false;
            return false;
        default:
            return false;
    }
}

bool FrameKeys::OnKeyPress(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & kChoosing;
    if (key.key() == Qt::Key_Alt) {
        // Alt with Shift, Control or Meta held does not count, and an auto-repeated press clears
        // the flag again.
        m_altAlone = !key.isAutoRepeat() && (modifiers & ~Qt::AltModifier) == 0;
        return false;
    }
    m_altAlone = false;
    // Tested ahead of the table, so an entry for F10 without modifiers is never reached.
    if (key.key() == Qt::Key_F10 && modifiers == Qt::NoModifier) {
        QTimer::singleShot(0, m_window, m_openMenu);
        return true;
    }
    for (const AcceleratorEntry& entry : m_table.entries) {
        // The modifiers must be equal, not just included: Ctrl+Shift+S does not run an entry for
        // Ctrl+S. The first matching entry wins.
        if (KeyMatches(entry.key, key.key()) && modifiers == ModifiersOf(entry.fVirt)) {
            const CommandId id = entry.cmd;
            // The command may end the frame, and this filter with it.
            QTimer::singleShot(0, m_window, [send = m_send, id] { send(id); });
            return true;
        }
    }
    return false;
}

}  // namespace framework
