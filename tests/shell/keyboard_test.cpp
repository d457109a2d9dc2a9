// The program by keyboard, as desktop users expect: the focus starts in the list, F10 and a tap of
// Alt open the File menu with its access keys shown, Ctrl+O, Ctrl+W and Ctrl+Q are Open, Close and
// Exit (only when their items are enabled), Enter is View and Alt+Enter shows the properties.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using framework::testing::ModalEvent;
using test_support::File;
using test_support::ProgramSession;
using test_support::Q;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

// Sends keys to the list widget of a started program session and checks what they cause. One
// parameterized test looks for the File menu: its watcher is made before the key goes out and
// finds the popup by polling from a timer, so the event loop has to run before the result is read.
// The other sends a command key, lets pending events run, then turns the state of the session into
// a short text to compare with the row's. Each test makes its own session, so nothing carries over
// between rows.
QAbstractItemView* ListWidget(ProgramSession& session) {
    return qobject_cast<QAbstractItemView*>(session.View()->GetListCtrl().GetSafeHwnd());
}

// Watches for the next popup menu, notes its items as shown ("&Open...", separators left out)
// and closes it.
class MenuWatch final : public QObject {
  public:
    MenuWatch() {
        // Polling from a timer also works while an open menu runs an event loop of its own and the
        // key's sender has not yet got control back.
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
            // Without the stop, a later popup would add its items to the same list.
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
    // The window is checked first, because the steps below go through the view.
    if (!session.HasWindow()) {
        return "ended";
    }
    // The first file dialog or dialog in the log decides; other kinds of event are passed over.
    for (const ModalEvent& event : session.Host().Log()) {
        if (event.kind == ModalEvent::Kind::FileDialog) {
            return "open dialog";
        }
        if (event.kind == ModalEvent::Kind::Dialog) {
            QString name;
            // The name carries its own leading space, so a dialog without this field gives "dialog
            // 140" with nothing trailing, and one with it gives "dialog 136 b.txt".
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

TEST(Keyboard, FocusStartsInTheList) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    // The frame's own focus widget is asked, not the application's, so the check does not depend
    // on the window being active.
    ASSERT_EQ(session.Frame()->Widget()->focusWidget(), ListWidget(session));
}

// `keys` is a label that the test compares with its known cases, not a parsed shortcut; a label it
// does not know ends up in the Shift+F10 branch.
struct FileMenuKeysRow {
    std::string name;
    QString keys;
    bool opens;
};

std::vector<FileMenuKeysRow> FileMenuKeysRows() {
    std::vector<FileMenuKeysRow> rows;
    rows.push_back({"F10", "F10", true});
    rows.push_back({"a_tap_of_Alt", "Alt", true});
    rows.push_back({"Alt_with_a_key_between", "Alt+Down", false});
    rows.push_back({"Shift_F10_is_the_row_menu_s", "Shift+F10", false});
    return rows;
}

class FileMenuKeyTest : public testing::TestWithParam<FileMenuKeysRow> {};

TEST_P(FileMenuKeyTest, OpensTheFileMenuOnlyOnItsOwnKeys) {
    const FileMenuKeysRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    QAbstractItemView* list = ListWidget(session);
    MenuWatch watch;

    if (row.keys == "F10") {
        QTest::keyClick(list, Qt::Key_F10);
    } else if (row.keys == "Alt") {
        QTest::keyClick(list, Qt::Key_Alt);
    } else if (row.keys == "Alt+Down") {
        // The Down key falls between the press and the release of Alt, so the release no longer
        // completes a tap.
        QTest::keyPress(list, Qt::Key_Alt);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QTest::keyRelease(list, Qt::Key_Alt);
    } else {
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    }

    if (row.opens) {
        // Waiting runs the event loop, which the watcher's timer needs to fire at all.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.seen; }));
        ASSERT_EQ(watch.items, (QStringList{"&Open...", "&Close", "O&pen with default application",
                                            "&Test", "Co&mment...", "P&roperty...", "R&ecent files",
                                            "&About...", "E&xit"}));
    } else {
        // A menu that must not open can only be waited for: 50 ms leaves room for about ten polls
        // of 5 ms.
        QTest::qWait(50);
        ASSERT_FALSE(watch.seen);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, FileMenuKeyTest, testing::ValuesIn(FileMenuKeysRows()),
                         test_support::RowName());

// `state` is "none", "open" or "selected". The last one also opens the archive, then selects its
// second row.
struct KeysRow {
    std::string name;
    QString state;
    int key;
    int modifiers;
    QString outcome;
};

std::vector<KeysRow> KeysRows() {
    std::vector<KeysRow> rows;
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    rows.push_back({"Ctrl_O", "none", int(Qt::Key_O), ctrl, "open dialog"});
    rows.push_back({"Ctrl_W_closes_the_archive", "open", int(Qt::Key_W), ctrl, "no archive"});
    // The outcome equals the starting state, so this row shows that the key started no dialog and
    // did not end the program.
    rows.push_back({"Ctrl_W_with_Close_disabled", "none", int(Qt::Key_W), ctrl, "no archive"});
    rows.push_back({"Ctrl_Q", "open", int(Qt::Key_Q), ctrl, "ended"});
    rows.push_back(
        {"Enter_views_the_selected_row", "selected", int(Qt::Key_Return), none, "dialog 140"});
    rows.push_back(
        {"Alt_Enter_on_a_selected_row", "selected", int(Qt::Key_Return), alt, "dialog 136 b.txt"});
    rows.push_back(
        {"Alt_Enter_with_no_row_selected", "open", int(Qt::Key_Return), alt, "dialog 136 k.zip"});
    rows.push_back({"Alt_Enter_with_no_archive", "none", int(Qt::Key_Return), alt, "no archive"});
    rows.push_back({"plain_O_types_into_the_list", "open", int(Qt::Key_O), none, "archive open"});
    return rows;
}

class CommandKeyTest : public testing::TestWithParam<KeysRow> {};

TEST_P(CommandKeyTest, GivesTheOutcomeOfItsCommand) {
    const KeysRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    if (row.state != "none") {
        session.OpenThroughDialog(session.DevicePath(session.WriteArchive(
            "k.zip", ZipArchive{{File("a.txt", "alpha"), File("b.txt", "bravo")}})));
    }
    if (row.state == "selected") {
        session.View()->GetListCtrl().SetItemState(1, framework::LVIS_SELECTED,
                                                   framework::LVIS_SELECTED);
    }
    // The log must hold only what the key does: a file dialog left from the setup would make every
    // outcome "open dialog".
    session.Host().ClearLog();

    QTest::keyClick(ListWidget(session), static_cast<Qt::Key>(row.key),
                    Qt::KeyboardModifiers(row.modifiers));
    // The frame's keys send their commands from the event loop.
    QCoreApplication::processEvents();

    ASSERT_EQ(Outcome(session), row.outcome);
}

INSTANTIATE_TEST_SUITE_P(Keys, CommandKeyTest, testing::ValuesIn(KeysRows()),
                         test_support::RowName());

}  // namespace
