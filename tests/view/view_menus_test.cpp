// The tap-and-hold menus over a row and over empty space, before and after an archive is open,
// with and without a comment, and where the popup is placed.

#include <QStringList>
#include <QtTest>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "driver/program_tap_hold.h"
#include "framework/list_ctrl.h"
#include "framework/menu.h"
#include "framework/modal_host.h"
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

// Hands every interaction on to the session's scripted host, noting where popups are shown.
class PopupPlaces final : public framework::ModalHost {
  public:
    explicit PopupPlaces(framework::ModalHost& next) : m_next(next) {}
    int MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) override {
        return m_next.MessageBox(text, caption, type);
    }
    std::optional<std::u16string> RunFileDialog(
        const framework::FileDialogRequest& request) override {
        return m_next.RunFileDialog(request);
    }
    int RunDialog(framework::CDialog& dialog) override { return m_next.RunDialog(dialog); }
    framework::CommandId TrackPopupMenu(const framework::CMenu& popup, framework::Point screen,
                                        unsigned flags) override {
        places.push_back(screen);
        return m_next.TrackPopupMenu(popup, screen, flags);
    }
    std::vector<framework::Point> places;

  private:
    framework::ModalHost& m_next;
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
        framework::Point screen = client;
        list.ClientToScreen(&screen);
        list.SendTapAndHold(screen);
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
};

const QString kRowMenu = "Extract...|View...|Property...";

}  // namespace

class ViewMenusTest : public QObject {
    Q_OBJECT

  private slots:
    void tapAndHold_data();
    void tapAndHold();
    void popupSitsBelowTheClientPoint();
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

void ViewMenusTest::popupSitsBelowTheClientPoint() {
    MenuSession s;
    s.Enter("open");

    s.Hold("b.txt");
    s.Hold("empty");

    QCOMPARE(s.places.places.size(), 2u);
    // The client point goes on as the screen position, 26 pixels lower.
    QCOMPARE(s.places.places.back().x, s.client.x);
    QCOMPARE(s.places.places.back().y, s.client.y + 26);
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
