// The tap-and-hold menus over a row and over empty space, before and after an archive is open,
// with and without a comment, and where the popup is placed: at the gesture's screen point, or
// beside the current row for the keyboard's context-menu keys; a real menu's top left corner
// included.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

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
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using framework::testing::ModalEvent;
using test_support::File;
using test_support::ProgramSession;
using test_support::Q;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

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
        ASSERT_TRUE(session.Start());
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
        ASSERT_TRUE(point.has_value()) << error.c_str();
        client = *point;
        screen = client;
        list.ClientToScreen(&screen);
        list.SendTapAndHold(screen);
    }

    // A mouse's right click on `target`, as the window system delivers it: the context-menu
    // event at the pointer, on the list's viewport.
    void RightClick(std::string_view target) {
        framework::CListCtrl& list = session.View()->GetListCtrl();
        std::string error;
        const auto point =
            driver::TapHoldPoint(list, driver::ParseTapHoldTarget(list, target), error);
        ASSERT_TRUE(point.has_value()) << error.c_str();
        QAbstractItemView* widget = ListWidget();
        const QPoint inViewport = QPoint(point->x, point->y) - widget->viewport()->pos();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport,
                                widget->viewport()->mapToGlobal(inViewport));
        QApplication::sendEvent(widget->viewport(), &event);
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

const QString kRowMenu = "Extract...|View...|Property...|Open";

struct TapAndHoldRow {
    std::string name;
    QString state;
    QString target;
    QStringList menus;
    QStringList selection;  // "b.txt" was selected before the hold
};

std::vector<TapAndHoldRow> TapAndHoldRows() {
    std::vector<TapAndHoldRow> rows;
    rows.push_back({"label_adds_the_row", "open", "c.txt", QStringList{kRowMenu},
                    QStringList{"b.txt", "c.txt"}});
    rows.push_back({"beside_the_label_keeps_the_selection", "open", "c.txt row",
                    QStringList{kRowMenu}, QStringList{"b.txt"}});
    rows.push_back({"empty_space_with_a_comment", "open, comment", "empty",
                    QStringList{"Extract all...|Comment...|Property...|Test"},
                    QStringList{"b.txt"}});
    rows.push_back({"empty_space_without_a_comment", "open", "empty",
                    QStringList{"Extract all...|Comment... (grayed)|Property...|Test"},
                    QStringList{"b.txt"}});
    rows.push_back(
        {"empty_space_before_any_archive", "no archive", "empty", QStringList{}, QStringList{}});
    rows.push_back({"row_after_a_failed_open", "failed", "a.txt", QStringList{kRowMenu},
                    QStringList{"a.txt", "b.txt"}});
    rows.push_back({"empty_space_after_a_failed_open", "failed", "empty", QStringList{},
                    QStringList{"b.txt"}});
    return rows;
}

class TapAndHoldTest : public testing::TestWithParam<TapAndHoldRow> {};

TEST_P(TapAndHoldTest, OpensTheMenuOfTheTarget) {
    const TapAndHoldRow& row = GetParam();
    MenuSession s;
    s.Enter(row.state);
    framework::CListCtrl& list = s.session.View()->GetListCtrl();
    if (list.GetItemCount() > 1) {
        list.SetItemState(1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }

    s.Hold(row.target.toStdString());

    ASSERT_EQ(s.Menus(), row.menus);
    ASSERT_EQ(s.Selection(), row.selection);
    // A popup closed without a choice runs nothing.
    ASSERT_EQ(s.session.Host().Log().size(), static_cast<std::size_t>(row.menus.size()));
}

INSTANTIATE_TEST_SUITE_P(Targets, TapAndHoldTest, testing::ValuesIn(TapAndHoldRows()),
                         test_support::RowName());

// A mouse's right click follows the desktop's rule: a row outside the selection becomes the
// selection, a selected row keeps it. `selected` rows were selected before the click.
struct RightClickRow {
    std::string name;
    QStringList selected;
    QString target;
    QStringList menus;
    QStringList selection;
};

std::vector<RightClickRow> RightClickRows() {
    std::vector<RightClickRow> rows;
    rows.push_back({"unselected_label_becomes_the_selection", QStringList{"b.txt"}, "c.txt",
                    QStringList{kRowMenu}, QStringList{"c.txt"}});
    rows.push_back({"unselected_row_beside_its_label", QStringList{"a.txt", "b.txt"}, "c.txt row",
                    QStringList{kRowMenu}, QStringList{"c.txt"}});
    rows.push_back({"selected_row_keeps_the_selection", QStringList{"a.txt", "c.txt"}, "c.txt",
                    QStringList{kRowMenu}, QStringList{"a.txt", "c.txt"}});
    rows.push_back(
        {"nothing_selected", QStringList{}, "a.txt", QStringList{kRowMenu}, QStringList{"a.txt"}});
    rows.push_back({"empty_space_keeps_the_selection", QStringList{"b.txt"}, "empty",
                    QStringList{"Extract all...|Comment... (grayed)|Property...|Test"},
                    QStringList{"b.txt"}});
    return rows;
}

class RightClickTest : public testing::TestWithParam<RightClickRow> {};

TEST_P(RightClickTest, SelectsTheClickedRowAndOpensItsMenu) {
    const RightClickRow& row = GetParam();
    MenuSession s;
    s.Enter("open");
    framework::CListCtrl& list = s.session.View()->GetListCtrl();
    for (const QString& name : row.selected) {
        list.SetItemState(driver::FindRowByName(list, name.toStdU16String()),
                          framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }

    s.RightClick(row.target.toStdString());

    ASSERT_EQ(s.Menus(), row.menus);
    ASSERT_EQ(s.Selection(), row.selection);
}

INSTANTIATE_TEST_SUITE_P(Targets, RightClickTest, testing::ValuesIn(RightClickRows()),
                         test_support::RowName());

// With readme.txt selected, a right click on another row and View show that other row.
TEST(ViewMenus, RightClickThenViewShowsTheClickedRow) {
    MenuSession s;
    s.Enter("open");
    framework::CListCtrl& list = s.session.View()->GetListCtrl();
    list.SetItemState(0, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    s.session.Host().QueuePopupMenuAnswer(u"View...");

    s.RightClick("c.txt");

    QStringList viewed;
    for (const ModalEvent& event : s.session.Host().Log()) {
        if (event.kind == ModalEvent::Kind::Dialog && event.dialogId == ids::IDD_VIEW_FILE) {
            viewed << Q(event.fields.front().text);
        }
    }
    ASSERT_EQ(s.Selection(), QStringList{"c.txt"});
    ASSERT_EQ(viewed, QStringList{"charlie"});
}

struct PopupOpensAtTheGesturePointRow {
    std::string name;
    QString target;
};

std::vector<PopupOpensAtTheGesturePointRow> PopupOpensAtTheGesturePointRows() {
    std::vector<PopupOpensAtTheGesturePointRow> rows;
    rows.push_back({"row_label", "b.txt"});
    rows.push_back({"beside_the_label", "b.txt row"});
    rows.push_back({"empty_space", "empty"});
    return rows;
}

class PopupPlaceTest : public testing::TestWithParam<PopupOpensAtTheGesturePointRow> {};

TEST_P(PopupPlaceTest, IsTheGesturePoint) {
    const PopupOpensAtTheGesturePointRow& row = GetParam();
    MenuSession s;
    s.Enter("open");
    // A window away from the screen's corner tells screen points from client points.
    s.session.Frame()->Widget()->move(140, 90);

    s.Hold(row.target.toStdString());

    ASSERT_EQ(s.places.places.size(), 1u);
    ASSERT_EQ(s.places.places.back().x, s.screen.x);
    ASSERT_EQ(s.places.places.back().y, s.screen.y);
    ASSERT_TRUE(s.screen.x != s.client.x || s.screen.y != s.client.y);
}

INSTANTIATE_TEST_SUITE_P(Targets, PopupPlaceTest,
                         testing::ValuesIn(PopupOpensAtTheGesturePointRows()),
                         test_support::RowName());

struct ContextKeysRow {
    std::string name;
    QString state;
    QString key;
    QString current;
    QStringList menus;
    QStringList selection;  // "b.txt" was selected before the key
};

std::vector<ContextKeysRow> ContextKeysRows() {
    std::vector<ContextKeysRow> rows;
    rows.push_back({"Menu_key_on_the_first_row", "open", "Menu", "a.txt", QStringList{kRowMenu},
                    QStringList{"a.txt", "b.txt"}});
    rows.push_back({"Menu_key_on_the_last_row", "open", "Menu", "c.txt", QStringList{kRowMenu},
                    QStringList{"b.txt", "c.txt"}});
    rows.push_back({"Shift_F10_on_a_row", "open", "Shift+F10", "a.txt", QStringList{kRowMenu},
                    QStringList{"a.txt", "b.txt"}});
    rows.push_back({"Menu_key_with_no_current_row", "open", "Menu", "",
                    QStringList{"Extract all...|Comment... (grayed)|Property...|Test"},
                    QStringList{"b.txt"}});
    rows.push_back(
        {"Shift_F10_with_no_archive", "no archive", "Shift+F10", "", QStringList{}, QStringList{}});
    return rows;
}

class ContextKeyTest : public testing::TestWithParam<ContextKeysRow> {};

TEST_P(ContextKeyTest, OpensTheMenuOfTheCurrentRow) {
    const ContextKeysRow& row = GetParam();
    MenuSession s;
    s.Enter(row.state);
    s.session.Frame()->Widget()->move(140, 90);
    if (row.state != "no archive") {
        s.session.View()->GetListCtrl().SetItemState(1, framework::LVIS_SELECTED,
                                                     framework::LVIS_SELECTED);
    }
    s.MakeCurrent(row.current);

    s.PressContextKey(row.key);

    ASSERT_EQ(s.Menus(), row.menus);
    ASSERT_EQ(s.Selection(), row.selection);
    if (!row.menus.isEmpty()) {
        const framework::Point beside = s.BesideRow(row.current);
        ASSERT_EQ(s.places.places.size(), 1u);
        ASSERT_EQ(s.places.places.back().x, beside.x);
        ASSERT_EQ(s.places.places.back().y, beside.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ContextKeyTest, testing::ValuesIn(ContextKeysRows()),
                         test_support::RowName());

struct RealMenuTopLeftIsThePointRow {
    std::string name;
    QString gesture;
};

std::vector<RealMenuTopLeftIsThePointRow> RealMenuTopLeftIsThePointRows() {
    std::vector<RealMenuTopLeftIsThePointRow> rows;
    rows.push_back({"right_click_on_a_row", "b.txt"});
    rows.push_back({"right_click_on_empty_space", "empty"});
    rows.push_back({"Menu_key", "Menu"});
    rows.push_back({"Shift_F10", "Shift+F10"});
    return rows;
}

class RealMenuTest : public testing::TestWithParam<RealMenuTopLeftIsThePointRow> {};

TEST_P(RealMenuTest, TopLeftIsThePoint) {
    const RealMenuTopLeftIsThePointRow& row = GetParam();
    MenuSession s;
    s.Enter("open");
    RealPopups real(s.session.Host());
    const framework::ScopedModalHost realInstalled(real);
    QMainWindow* window = s.session.Frame()->Widget();
    window->move(140, 90);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QAbstractItemView* list = s.ListWidget();

    QPoint expected;
    if (row.gesture == "Menu" || row.gesture == "Shift+F10") {
        s.MakeCurrent("b.txt");
        const framework::Point beside = s.BesideRow("b.txt");
        expected = QPoint(beside.x, beside.y);
        s.PressContextKey(row.gesture);
    } else {
        // A right click: the context-menu event the window system sends at the pointer.
        std::string error;
        framework::CListCtrl& ctrl = s.session.View()->GetListCtrl();
        const auto client = driver::TapHoldPoint(
            ctrl, driver::ParseTapHoldTarget(ctrl, row.gesture.toStdString()), error);
        ASSERT_TRUE(client.has_value()) << error.c_str();
        const QPoint inViewport = QPoint(client->x, client->y) - list->viewport()->pos();
        expected = list->viewport()->mapToGlobal(inViewport);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport, expected);
        QApplication::sendEvent(list->viewport(), &event);
    }

    ASSERT_EQ(real.shown.size(), 1u);
    // Within a few pixels: a style may draw the menu's frame a little off its point.
    ASSERT_TRUE((real.shown.back() - expected).manhattanLength() <= 4)
        << qPrintable(QString("menu at %1,%2, gesture at %3,%4")
                          .arg(real.shown.back().x())
                          .arg(real.shown.back().y())
                          .arg(expected.x())
                          .arg(expected.y()));
}

INSTANTIATE_TEST_SUITE_P(Gestures, RealMenuTest, testing::ValuesIn(RealMenuTopLeftIsThePointRows()),
                         test_support::RowName());

TEST(ViewMenus, RowMenuRunsTheChosenCommand) {
    MenuSession s;
    s.Enter("open");

    s.Hold("c.txt", u"View...");

    // The hold on the label selected c.txt, which View then shows.
    ASSERT_EQ(s.Menus(), QStringList{kRowMenu});
    const auto& log = s.session.Host().Log();
    ASSERT_EQ(log.size(), 2u);
    ASSERT_EQ(log[1].dialogId, ids::IDD_VIEW_FILE);
    ASSERT_EQ(Q(log[1].fields.front().text), QString("charlie"));
}

TEST(ViewMenus, ArchiveMenuRunsTheChosenCommand) {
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
    ASSERT_EQ(dialogs, (QStringList{"137", "136"}));
}

TEST(ViewMenus, MenusBypassTheEnablementRules) {
    MenuSession s;
    s.Enter("failed");

    // After a failed open View is disabled in the command bar, but the row menu still offers
    // it and it still runs on the placeholder.
    ASSERT_FALSE(s.session.IsEnabled(ids::ID_FILE_VIEW));
    s.Hold("a.txt", u"View...");

    const auto& log = s.session.Host().Log();
    ASSERT_TRUE(log.size() >= 2);
    ASSERT_EQ(log[1].dialogId, ids::IDD_VIEW_FILE);
}

}  // namespace
