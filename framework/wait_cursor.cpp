#include "framework/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace framework {

// Qt keeps a stack of override cursors; each Begin pushes one wait cursor, so nesting is that
// stack's depth. End pops only a wait cursor on top, so that an End without a Begin cannot take
// away a cursor someone else set.

void BeginWaitCursor() {
    if (qGuiApp == nullptr) {
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursor() {
    if (IsWaitCursorShown()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

bool IsWaitCursorShown() {
    if (qGuiApp == nullptr) {
        return false;
    }
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

}  // namespace framework
