// The program by keyboard, as desktop users expect: the focus starts in the list, F10 and a tap of
// Alt open the File menu with its access keys shown, Ctrl+O, Ctrl+W and Ctrl+Q are Open, Close and
// Exit (only when their items are enabled), Enter is View and Alt+Enter shows the properties.

#include <QAbstractItemView>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include "framework/list_ctrl.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/view/support/program_session.h"
#include "tests/view/support/qt_compare.h"
#include "tests/view/support/zip_entries.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using framework::testing::ModalEvent;
using test_support::ZipArchive;
using test_view::File;
using test_view::ProgramSession;
using test_view::Q;

namespace {

QAbstractItemView* ListWidget(ProgramSession& session) {
    return qobject_cast<QAbstractItemView*>(session.View()->GetListCtrl().GetSafeHwnd());
}

// Watches for the next popup menu, notes its items as shown ("&Open...", separators left out)
// and closes it.
class MenuWatch final : public QObject {
  public:
    MenuWatch() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    items << action->text();
                }
            }
            seen = true;
            menu->close();
            m_timer.stop();
        });
        m_timer.start(5);
    }
    bool seen = false;
    QStringList items;

  private:
    QTimer m_timer;
};

// What a key did, from the session's state and the modal interactions it started.
QString Outcome(ProgramSession& session) {
    if (!session.HasWindow()) {
        return "ended";
    }
    for (const ModalEvent& event : session.Host().Log()) {
        if (event.kind == ModalEvent::Kind::FileDialog) {
            return "open dialog";
        }
        if (event.kind == ModalEvent::Kind::Dialog) {
            QString name;
            for (const auto& field : event.fields) {
                if (field.id == ids::IDC_PROPERTY_NAME) {
                    name = " " + Q(field.text);
                }
            }
            return QString("dialog %1%2").arg(event.dialogId).arg(name);
        }
    }
    return session.View()->IsArchiveOpened() ? "archive open" : "no archive";
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void focusStartsInTheList();
    void fileMenuKeys_data();
    void fileMenuKeys();
    void keys_data();
    void keys();
};

void KeyboardTest::focusStartsInTheList() {
    ProgramSession session;
    QVERIFY(session.Start());
    QCOMPARE(session.Frame()->Widget()->focusWidget(), ListWidget(session));
}

void KeyboardTest::fileMenuKeys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("opens");
    QTest::newRow("F10") << "F10" << true;
    QTest::newRow("a tap of Alt") << "Alt" << true;
    QTest::newRow("Alt with a key between") << "Alt+Down" << false;
    QTest::newRow("Shift+F10 is the row menu's") << "Shift+F10" << false;
}

void KeyboardTest::fileMenuKeys() {
    QFETCH(QString, keys);
    QFETCH(bool, opens);
    ProgramSession session;
    QVERIFY(session.Start());
    QAbstractItemView* list = ListWidget(session);
    MenuWatch watch;

    if (keys == "F10") {
        QTest::keyClick(list, Qt::Key_F10);
    } else if (keys == "Alt") {
        QTest::keyClick(list, Qt::Key_Alt);
    } else if (keys == "Alt+Down") {
        QTest::keyPress(list, Qt::Key_Alt);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QTest::keyRelease(list, Qt::Key_Alt);
    } else {
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    }

    if (opens) {
        QTRY_VERIFY(watch.seen);
        QCOMPARE(watch.items,
                 (QStringList{"&Open...", "&Close", "&Recent files", "&About...", "&Exit"}));
    } else {
        QTest::qWait(50);
        QVERIFY(!watch.seen);
    }
}

void KeyboardTest::keys_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("outcome");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("Ctrl+O") << "none" << int(Qt::Key_O) << ctrl << "open dialog";
    QTest::newRow("Ctrl+W closes the archive") << "open" << int(Qt::Key_W) << ctrl << "no archive";
    QTest::newRow("Ctrl+W with Close disabled") << "none" << int(Qt::Key_W) << ctrl << "no archive";
    QTest::newRow("Ctrl+Q") << "open" << int(Qt::Key_Q) << ctrl << "ended";
    QTest::newRow("Enter views the selected row")
        << "selected" << int(Qt::Key_Return) << none << "dialog 140";
    QTest::newRow("Alt+Enter on a selected row")
        << "selected" << int(Qt::Key_Return) << alt << "dialog 136 b.txt";
    QTest::newRow("Alt+Enter with no row selected")
        << "open" << int(Qt::Key_Return) << alt << "dialog 136 k.zip";
    QTest::newRow("Alt+Enter with no archive")
        << "none" << int(Qt::Key_Return) << alt << "no archive";
    QTest::newRow("plain O types into the list")
        << "open" << int(Qt::Key_O) << none << "archive open";
}

void KeyboardTest::keys() {
    QFETCH(QString, state);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);
    ProgramSession session;
    QVERIFY(session.Start());
    if (state != "none") {
        session.OpenThroughDialog(session.DevicePath(session.WriteArchive(
            "k.zip", ZipArchive{{File("a.txt", "alpha"), File("b.txt", "bravo")}})));
    }
    if (state == "selected") {
        session.View()->GetListCtrl().SetItemState(1, framework::LVIS_SELECTED,
                                                   framework::LVIS_SELECTED);
    }
    session.Host().ClearLog();

    QTest::keyClick(ListWidget(session), static_cast<Qt::Key>(key),
                    Qt::KeyboardModifiers(modifiers));
    // The frame's keys send their commands from the event loop.
    QCoreApplication::processEvents();

    QCOMPARE(Outcome(session), outcome);
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
