// The tap-and-hold menus over a row and over empty space, before and after an archive is open,
// with and without a comment, and where the popup is placed: at the gesture's screen point, or
// beside the current row for the keyboard's context-menu keys; a real menu's top left corner
// included.

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "driver/program/program_tap_hold.h"
#include "framework/list_ctrl.h"
#include "framework/menu.h"
#include "framework/modal_host.h"
#include "framework/qt_modal_host.h"
#include "shell/main_frame.h"
#include "tests/support/zip_writer.h"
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

// Hands every interaction on to the session's scripted host; the hosts below change only how
// popups go.
class ForwardingHost : public framework::ModalHost {
  public:
    explicit ForwardingHost(framework::ModalHost& next) : m_next(next) {}
    int MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) override {
        return m_next.MessageBox(text, caption, type);
    }
    std::optional<std::u16string> RunFileDialog(
        const framework::FileDialogRequest& request) override {
        return m_next.RunFileDialog(request);
    }
    int RunDialog(framework::CDialog& dialog) override { return m_next.RunDialog(dialog); }

  protected:
    framework::ModalHost& m_next;
};

// Notes where popups are shown.
class PopupPlaces final : public ForwardingHost {
  public:
    using ForwardingHost::ForwardingHost;
    framework::CommandId TrackPopupMenu(const framework::CMenu& popup, framework::Point screen,
                                        unsigned flags) override {
        places.push_back(screen);
        return m_next.TrackPopupMenu(popup, screen, flags);
    }
    std::vector<framework::Point> places;
};

// Shows popups as real menus, notes where each one's top left corner landed and closes it; every
// other interaction goes to the session's scripted host.
class RealPopups final : public ForwardingHost {
  public:
    using ForwardingHost::ForwardingHost;
    framework::CommandId TrackPopupMenu(const framework::CMenu& popup, framework::Point screen,
                                        unsigned flags) override {
        // Runs inside the menu's own loop, once it shows.
        QTimer::singleShot(0, [this] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                shown.push_back(menu->geometry().topLeft());
                menu->close();
            }
        });
        return m_qt.TrackPopupMenu(popup, screen, flags);
    }
    std::vector<QPoint> shown;

  private:
    framework::QtModalHost m_qt;
};

// A session in the state the row names, no cards inserted, popups noted.
struct MenuSession {
    void Enter(const QString& state) {
        QVERIFY(session.Start());
        ZipArchive zip{{File("a.txt", "alpha"), File("b.txt", "bravo"), File("c.txt", "charlie")}};
        if (state.contains("comment")) {
            zip.comment = "note";
        }
        if (state.contains("failed")) {
            // The third placeholder's path is too long, so the open fails after two rows.
            zip.entries[2].name = std::string(250, 'n');
        }
        if (state != "no archive") {
            session.OpenThroughDialog(session.DevicePath(session.WriteArchive("m.zip", zip)));
        }
        session.Host().ClearLog();
    }

    // Tap-and-hold as the driver's line does it; the menu's choice is answered with `choice`.
    void Hold(std::string_view target, std::optional<std::u16string> choice = std::nullopt) {
        session.Host().QueuePopupMenuAnswer(std::move(choice));
        framework::CListCtrl& list = session.View()->GetListCtrl();
        std::string error;
        const auto point =
            driver::TapHoldPoint(list, driver::ParseTapHoldTarget(list, target), error);
        QVERIFY2(point.has_value(), error.c_str());
        client = *point;
        screen = client;
        list.ClientToScreen(&screen);
        list.SendTapAndHold(screen);
    }

    QAbstractItemView* ListWidget() {
        return qobject_cast<QAbstractItemView*>(session.View()->GetListCtrl().GetSafeHwnd());
    }

    // Makes `name` the current row without selecting it (none for an empty name).
    void MakeCurrent(const QString& name) {
        QAbstractItemView* widget = ListWidget();
        QModelIndex index;
        const int row = driver::FindRowByName(session.View()->GetListCtrl(), name.toStdU16String());
        if (row >= 0) {
            index = widget->model()->index(row, 0);
        }
        widget->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }

    // Where a menu for the keyboard belongs: below `name`'s row at its label's left edge, or
    // the list's top left corner.
    framework::Point BesideRow(const QString& name) {
        framework::CListCtrl& list = session.View()->GetListCtrl();
        const int row = driver::FindRowByName(list, name.toStdU16String());
        framework::Point point{ListWidget()->viewport()->x(), ListWidget()->viewport()->y()};
        framework::Rect label;
        framework::Rect bounds;
        if (row >= 0 && list.GetItemRect(row, &label, framework::LVIR_LABEL) &&
            list.GetItemRect(row, &bounds, framework::LVIR_BOUNDS)) {
            // A rectangle's bottom is the first line below it.
            point = {label.left, bounds.bottom};
        }
        list.ClientToScreen(&point);
        return point;
    }

    // The keyboard's context-menu request: the Menu key, as the window system hands it on, or
    // Shift+F10.
    void PressContextKey(const QString& key) {
        QAbstractItemView* widget = ListWidget();
        if (key == "Menu") {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                    widget->mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(widget->viewport(), &event);
        } else {
            QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
        }
    }

    QStringList Menus() {
        QStringList menus;
        for (const ModalEvent& event : session.Host().Log()) {
            if (event.kind == ModalEvent::Kind::PopupMenu) {
                QStringList items;
                for (const std::u16string& item : event.items) {
                    items << Q(item);
                }
                menus << items.join("|");
            }
        }
        return menus;
    }

    QStringList Selection() {
        QStringList names;
        framework::CListCtrl& list = session.View()->GetListCtrl();
        for (int row = list.GetNextItem(-1, framework::LVNI_SELECTED); row >= 0;
             row = list.GetNextItem(row, framework::LVNI_SELECTED)) {
            names << Q(list.GetItemText(row, 0));
        }
        return names;
    }

    ProgramSession session;
    PopupPlaces places{session.Host()};
    framework::ScopedModalHost placesInstalled{places};
    framework::Point client;
    framework::Point screen;
};

const QString kRowMenu = "Extract...|View...|Property...";

}  // namespace

class ViewMenusTest : public QObject {
    Q_OBJECT

  private slots:
    void tapAndHold_data();
    void tapAndHold();
    void popupOpensAtTheGesturePoint_data();
    void popupOpensAtTheGesturePoint();
    void contextKeys_data();
    void contextKeys();
    void realMenuTopLeftIsThePoint_data();
    void realMenuTopLeftIsThePoint();
    void rowMenuRunsTheChosenCommand();
    void archiveMenuRunsTheChosenCommand();
    void menusBypassTheEnablementRules();
};

void ViewMenusTest::tapAndHold_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QStringList>("selection");  // "b.txt" was selected before the hold

    QTest::newRow("label adds the row")
        << "open"
        << "c.txt" << QStringList{kRowMenu} << QStringList{"b.txt", "c.txt"};
    QTest::newRow("beside the label keeps the selection")
        << "open"
        << "c.txt row" << QStringList{kRowMenu} << QStringList{"b.txt"};
    QTest::newRow("empty space with a comment")
        << "open, comment"
        << "empty" << QStringList{"Extract all...|Comment...|Property..."} << QStringList{"b.txt"};
    QTest::newRow("empty space without a comment")
        << "open"
        << "empty" << QStringList{"Extract all...|Comment... (grayed)|Property..."}
        << QStringList{"b.txt"};
    QTest::newRow("empty space before any archive") << "no archive"
                                                    << "empty" << QStringList{} << QStringList{};
    QTest::newRow("row after a failed open")
        << "failed"
        << "a.txt" << QStringList{kRowMenu} << QStringList{"a.txt", "b.txt"};
    QTest::newRow("empty space after a failed open")
        << "failed"
        << "empty" << QStringList{} << QStringList{"b.txt"};
}

void ViewMenusTest::tapAndHold() {
    QFETCH(QString, state);
    QFETCH(QString, target);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, selection);
    MenuSession s;
    s.Enter(state);
    framework::CListCtrl& list = s.session.View()->GetListCtrl();
    if (list.GetItemCount() > 1) {
        list.SetItemState(1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }

    s.Hold(target.toStdString());

    QCOMPARE(s.Menus(), menus);
    QCOMPARE(s.Selection(), selection);
    // A popup closed without a choice runs nothing.
    QCOMPARE(s.session.Host().Log().size(), static_cast<std::size_t>(menus.size()));
}

void ViewMenusTest::popupOpensAtTheGesturePoint_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("row label") << "b.txt";
    QTest::newRow("beside the label") << "b.txt row";
    QTest::newRow("empty space") << "empty";
}

void ViewMenusTest::popupOpensAtTheGesturePoint() {
    QFETCH(QString, target);
    MenuSession s;
    s.Enter("open");
    // A window away from the screen's corner tells screen points from client points.
    s.session.Frame()->Widget()->move(140, 90);

    s.Hold(target.toStdString());

    QCOMPARE(s.places.places.size(), 1u);
    QCOMPARE(s.places.places.back().x, s.screen.x);
    QCOMPARE(s.places.places.back().y, s.screen.y);
    QVERIFY(s.screen.x != s.client.x || s.screen.y != s.client.y);
}

void ViewMenusTest::contextKeys_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QStringList>("selection");  // "b.txt" was selected before the key
    QTest::newRow("Menu key on the first row")
        << "open"
        << "Menu"
        << "a.txt" << QStringList{kRowMenu} << QStringList{"a.txt", "b.txt"};
    QTest::newRow("Menu key on the last row")
        << "open"
        << "Menu"
        << "c.txt" << QStringList{kRowMenu} << QStringList{"b.txt", "c.txt"};
    QTest::newRow("Shift+F10 on a row")
        << "open"
        << "Shift+F10"
        << "a.txt" << QStringList{kRowMenu} << QStringList{"a.txt", "b.txt"};
    QTest::newRow("Menu key with no current row")
        << "open"
        << "Menu"
        << "" << QStringList{"Extract all...|Comment... (grayed)|Property..."}
        << QStringList{"b.txt"};
    QTest::newRow("Shift+F10 with no archive") << "no archive"
                                               << "Shift+F10"
                                               << "" << QStringList{} << QStringList{};
}

void ViewMenusTest::contextKeys() {
    QFETCH(QString, state);
    QFETCH(QString, key);
    QFETCH(QString, current);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, selection);
    MenuSession s;
    s.Enter(state);
    s.session.Frame()->Widget()->move(140, 90);
    if (state != "no archive") {
        s.session.View()->GetListCtrl().SetItemState(1, framework::LVIS_SELECTED,
                                                     framework::LVIS_SELECTED);
    }
    s.MakeCurrent(current);

    s.PressContextKey(key);

    QCOMPARE(s.Menus(), menus);
    QCOMPARE(s.Selection(), selection);
    if (!menus.isEmpty()) {
        const framework::Point beside = s.BesideRow(current);
        QCOMPARE(s.places.places.size(), 1u);
        QCOMPARE(s.places.places.back().x, beside.x);
        QCOMPARE(s.places.places.back().y, beside.y);
    }
}

void ViewMenusTest::realMenuTopLeftIsThePoint_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("right click on a row") << "b.txt";
    QTest::newRow("right click on empty space") << "empty";
    QTest::newRow("Menu key") << "Menu";
    QTest::newRow("Shift+F10") << "Shift+F10";
}

void ViewMenusTest::realMenuTopLeftIsThePoint() {
    QFETCH(QString, gesture);
    MenuSession s;
    s.Enter("open");
    RealPopups real(s.session.Host());
    const framework::ScopedModalHost realInstalled(real);
    QMainWindow* window = s.session.Frame()->Widget();
    window->move(140, 90);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QAbstractItemView* list = s.ListWidget();

    QPoint expected;
    if (gesture == "Menu" || gesture == "Shift+F10") {
        s.MakeCurrent("b.txt");
        const framework::Point beside = s.BesideRow("b.txt");
        expected = QPoint(beside.x, beside.y);
        s.PressContextKey(gesture);
    } else {
        // A right click: the context-menu event the window system sends at the pointer.
        std::string error;
        framework::CListCtrl& ctrl = s.session.View()->GetListCtrl();
        const auto client = driver::TapHoldPoint(
            ctrl, driver::ParseTapHoldTarget(ctrl, gesture.toStdString()), error);
        QVERIFY2(client.has_value(), error.c_str());
        const QPoint inViewport = QPoint(client->x, client->y) - list->viewport()->pos();
        expected = list->viewport()->mapToGlobal(inViewport);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport, expected);
        QApplication::sendEvent(list->viewport(), &event);
    }

    QCOMPARE(real.shown.size(), 1u);
    // Within a few pixels: a style may draw the menu's frame a little off its point.
    QVERIFY2((real.shown.back() - expected).manhattanLength() <= 4,
             qPrintable(QString("menu at %1,%2, gesture at %3,%4")
                            .arg(real.shown.back().x())
                            .arg(real.shown.back().y())
                            .arg(expected.x())
                            .arg(expected.y())));
}

void ViewMenusTest::rowMenuRunsTheChosenCommand() {
    MenuSession s;
    s.Enter("open");

    s.Hold("c.txt", u"View...");

    // The hold on the label selected c.txt, which View then shows.
    QCOMPARE(s.Menus(), QStringList{kRowMenu});
    const auto& log = s.session.Host().Log();
    QCOMPARE(log.size(), 2u);
    QCOMPARE(log[1].dialogId, ids::IDD_VIEW_FILE);
    QCOMPARE(Q(log[1].fields.front().text), QString("charlie"));
}

void ViewMenusTest::archiveMenuRunsTheChosenCommand() {
    MenuSession s;
    s.Enter("open, comment");

    s.Hold("empty", u"Comment...");
    s.Hold("empty", u"Property...");

    QStringList dialogs;
    for (const ModalEvent& event : s.session.Host().Log()) {
        if (event.kind == ModalEvent::Kind::Dialog) {
            dialogs << QString::number(event.dialogId);
        }
    }
    QCOMPARE(dialogs, (QStringList{"137", "136"}));
}

void ViewMenusTest::menusBypassTheEnablementRules() {
    MenuSession s;
    s.Enter("failed");

    // After a failed open View is disabled in the command bar, but the row menu still offers
    // it and it still runs on the placeholder.
    QVERIFY(!s.session.IsEnabled(ids::ID_FILE_VIEW));
    s.Hold("a.txt", u"View...");

    const auto& log = s.session.Host().Log();
    QVERIFY(log.size() >= 2);
    QCOMPARE(log[1].dialogId, ids::IDD_VIEW_FILE);
}

QTEST_MAIN(ViewMenusTest)
#include "view_menus_test.moc"
