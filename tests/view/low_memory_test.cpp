// The platform's low-memory request, and a close, arriving while a modal box, dialog or popup of
// the program waits for its person. The request is held until the last modal interaction has
// returned and its handler has finished; then the frame closes as on the request alone: the
// program ends cleanly, the recent list is saved, and no handler runs on a destroyed view (the
// sanitizer build of this test is what sees that).

#include <QStringList>
#include <QtTest>

#include <chrono>
#include <memory>
#include <string>

#include "driver/program/program_tap_hold.h"
#include "framework/command_bar.h"
#include "framework/command_ids.h"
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

QString KindName(ModalEvent::Kind kind) {
    switch (kind) {
        case ModalEvent::Kind::MessageBox:
            return "box";
        case ModalEvent::Kind::FileDialog:
            return "file dialog";
        case ModalEvent::Kind::Dialog:
            return "dialog";
        case ModalEvent::Kind::PopupMenu:
            return "popup";
        case ModalEvent::Kind::Progress:
            return "progress";
    }
    return "?";
}

}  // namespace

class LowMemoryTest : public QObject {
    Q_OBJECT

  private slots:
    void heldUntilTheLastModalReturns_data();
    void heldUntilTheLastModalReturns();
};

void LowMemoryTest::heldUntilTheLastModalReturns_data() {
    QTest::addColumn<QString>("modal");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("kind");  // of the interaction the arrival comes in
    for (const QString arrival : {"low memory", "close"}) {
        QTest::addRow("open flow's error box, %s", qPrintable(arrival))
            << "error box" << arrival << "box";
        QTest::addRow("Extract-to, %s", qPrintable(arrival)) << "extract to" << arrival << "dialog";
        QTest::addRow("Property, %s", qPrintable(arrival)) << "property" << arrival << "dialog";
        QTest::addRow("Comment, %s", qPrintable(arrival)) << "comment" << arrival << "dialog";
        QTest::addRow("View, %s", qPrintable(arrival)) << "view" << arrival << "dialog";
        QTest::addRow("popup menu, %s", qPrintable(arrival)) << "popup" << arrival << "popup";
        QTest::addRow("progress window, %s", qPrintable(arrival))
            << "progress" << arrival << "progress";
    }
}

void LowMemoryTest::heldUntilTheLastModalReturns() {
    QFETCH(QString, modal);
    QFETCH(QString, arrival);
    QFETCH(QString, kind);
    ProgramSession session;
    QVERIFY(session.Start());
    ZipArchive zip{{File("one.txt", "1"), File("two.txt", "22")}};
    if (modal == "progress") {
        // Large enough for a progress window, on a clock that runs a second a reading.
        zip.entries[1].data.assign(5 * 1024 * 1024, 'x');
        session.View()->SetProgressClock([tick = std::make_shared<std::chrono::seconds>(0)] {
            *tick += std::chrono::seconds(1);
            return std::chrono::steady_clock::time_point(*tick);
        });
    }
    zip.comment = "note";
    const std::u16string archive = session.DevicePath(session.WriteArchive("a.zip", zip));
    const std::u16string opened = modal == "error box" ? archive + u".missing" : archive;
    if (modal != "error box") {
        session.OpenThroughDialog(opened);
        QCOMPARE(session.Rows().size(), std::size_t{2});
        session.View()->GetListCtrl().SetItemState(0, framework::LVIS_SELECTED,
                                                   framework::LVIS_SELECTED);
    }
    session.Host().ClearLog();

    const ModalEvent::Kind during = kind == "box"        ? ModalEvent::Kind::MessageBox
                                    : kind == "dialog"   ? ModalEvent::Kind::Dialog
                                    : kind == "progress" ? ModalEvent::Kind::Progress
                                                         : ModalEvent::Kind::PopupMenu;
    bool arrived = false;
    session.Host().RunDuringNext(during, [&] {
        arrived = true;
        if (arrival == "low memory") {
            session.Frame()->DeliverLowMemoryRequest();
        } else {
            session.Frame()->GetCommandBar()->PressCloseButton();
        }
        // Held: the window and the view outlive the request while the modal is open.
        QVERIFY(session.View() != nullptr);
    });
    if (modal == "error box") {
        // A missing archive: the open flow's boxes follow the file dialog.
        session.OpenThroughDialog(opened);
    } else if (modal == "extract to") {
        session.Command(ids::ID_FILE_EXTRACT);
    } else if (modal == "property") {
        session.Command(ids::ID_ARCHIVE_PROPERTY);
    } else if (modal == "comment") {
        session.Command(ids::ID_FILE_COMMENT);
    } else if (modal == "view") {
        session.Command(ids::ID_FILE_VIEW);
    } else if (modal == "progress") {
        session.Command(ids::ID_FILE_EXTRACT_ALL);
    } else {
        framework::CListCtrl& list = session.View()->GetListCtrl();
        std::string error;
        const auto point =
            driver::TapHoldPoint(list, driver::ParseTapHoldTarget(list, "one.txt"), error);
        QVERIFY2(point.has_value(), error.c_str());
        framework::Point screen = *point;
        list.ClientToScreen(&screen);
        list.SendTapAndHold(screen);
    }
    QVERIFY(arrived);
    QStringList kinds;
    for (const ModalEvent& event : session.Host().Log()) {
        kinds << KindName(event.kind);
    }
    QVERIFY2(kinds.contains(kind), qPrintable(kinds.join(",")));

    // The handler has finished; the held request is carried out once the loop runs again.
    QCOMPARE(session.Finish(), 0);
    QVERIFY(!session.HasWindow());
    QVERIFY(session.App().HasEnded());
    QCOMPARE(Q(test_view::StoredRecent(u"File1")), Q(opened));
}

QTEST_MAIN(LowMemoryTest)
#include "low_memory_test.moc"
