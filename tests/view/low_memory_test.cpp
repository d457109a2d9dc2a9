// The platform's low-memory request, and a close, arriving while a modal box, dialog or popup of
// the program waits for its person. The request is held until the last modal interaction has
// returned and its handler has finished; then the frame closes as on the request alone: the
// program ends cleanly, the recent list is saved, and no handler runs on a destroyed view (the
// sanitizer build of this test is what sees that).

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/program/program_tap_hold.h"
#include "framework/command_bar.h"
#include "framework/command_ids.h"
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
        case ModalEvent::Kind::FolderDialog:
            return "folder dialog";
        case ModalEvent::Kind::Replace:
            return "replace";
        case ModalEvent::Kind::OpenUrl:
            return "open url";
    }
    return "?";
}

struct HeldUntilTheLastModalReturnsRow {
    std::string name;
    QString modal;
    QString arrival;
    QString kind;  // of the interaction the arrival comes in
};

std::vector<HeldUntilTheLastModalReturnsRow> HeldUntilTheLastModalReturnsRows() {
    std::vector<HeldUntilTheLastModalReturnsRow> rows;
    for (const auto& [arrival, tag] : {std::pair<QString, std::string>{"low memory", "low_memory"},
                                       std::pair<QString, std::string>{"close", "close"}}) {
        rows.push_back({"open_flows_error_box_" + tag, "error box", arrival, "box"});
        rows.push_back({"Extract_to_" + tag, "extract to", arrival, "dialog"});
        rows.push_back({"Property_" + tag, "property", arrival, "dialog"});
        rows.push_back({"Comment_" + tag, "comment", arrival, "dialog"});
        rows.push_back({"View_" + tag, "view", arrival, "dialog"});
        rows.push_back({"popup_menu_" + tag, "popup", arrival, "popup"});
        rows.push_back({"progress_window_" + tag, "progress", arrival, "progress"});
    }
    return rows;
}

class LowMemoryTest : public testing::TestWithParam<HeldUntilTheLastModalReturnsRow> {};

TEST_P(LowMemoryTest, IsHeldUntilTheLastModalReturns) {
    const HeldUntilTheLastModalReturnsRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    ZipArchive zip{{File("one.txt", "1"), File("two.txt", "22")}};
    if (row.modal == "progress") {
        // Large enough for a progress window, on a clock that runs a second a reading.
        zip.entries[1].data.assign(5 * 1024 * 1024, 'x');
        session.View()->SetProgressClock([tick = std::make_shared<std::chrono::seconds>(0)] {
            *tick += std::chrono::seconds(1);
            return std::chrono::steady_clock::time_point(*tick);
        });
    }
    zip.comment = "note";
    const std::u16string archive = session.DevicePath(session.WriteArchive("a.zip", zip));
    const std::u16string opened = row.modal == "error box" ? archive + u".missing" : archive;
    if (row.modal != "error box") {
        session.OpenThroughDialog(opened);
        ASSERT_EQ(session.Rows().size(), std::size_t{2});
        session.View()->GetListCtrl().SetItemState(0, framework::LVIS_SELECTED,
                                                   framework::LVIS_SELECTED);
    }
    session.Host().ClearLog();

    const ModalEvent::Kind during = row.kind == "box"        ? ModalEvent::Kind::MessageBox
                                    : row.kind == "dialog"   ? ModalEvent::Kind::Dialog
                                    : row.kind == "progress" ? ModalEvent::Kind::Progress
                                                             : ModalEvent::Kind::PopupMenu;
    bool arrived = false;
    session.Host().RunDuringNext(during, [&] {
        arrived = true;
        if (row.arrival == "low memory") {
            session.Frame()->DeliverLowMemoryRequest();
        } else {
            session.Frame()->GetCommandBar()->PressCloseButton();
        }
        // Held: the window and the view outlive the request while the modal is open.
        ASSERT_NE(session.View(), nullptr);
    });
    if (row.modal == "error box") {
        // A missing archive: the open flow's boxes follow the file dialog.
        session.OpenThroughDialog(opened);
    } else if (row.modal == "extract to") {
        session.Command(ids::ID_FILE_EXTRACT);
    } else if (row.modal == "property") {
        session.Command(ids::ID_ARCHIVE_PROPERTY);
    } else if (row.modal == "comment") {
        session.Command(ids::ID_FILE_COMMENT);
    } else if (row.modal == "view") {
        session.Command(ids::ID_FILE_VIEW);
    } else if (row.modal == "progress") {
        session.Command(ids::ID_FILE_EXTRACT_ALL);
    } else {
        framework::CListCtrl& list = session.View()->GetListCtrl();
        std::string error;
        const auto point =
            driver::TapHoldPoint(list, driver::ParseTapHoldTarget(list, "one.txt"), error);
        ASSERT_TRUE(point.has_value()) << error.c_str();
        framework::Point screen = *point;
        list.ClientToScreen(&screen);
        list.SendTapAndHold(screen);
    }
    ASSERT_TRUE(arrived);
    QStringList kinds;
    for (const ModalEvent& event : session.Host().Log()) {
        kinds << KindName(event.kind);
    }
    ASSERT_TRUE(kinds.contains(row.kind)) << qPrintable(kinds.join(","));

    // The handler has finished; the held request is carried out once the loop runs again.
    ASSERT_EQ(session.Finish(), 0);
    ASSERT_FALSE(session.HasWindow());
    ASSERT_TRUE(session.App().HasEnded());
    ASSERT_EQ(Q(test_support::StoredRecent(u"File1")), Q(opened));
}

INSTANTIATE_TEST_SUITE_P(Modals, LowMemoryTest,
                         testing::ValuesIn(HeldUntilTheLastModalReturnsRows()),
                         test_support::RowName());

}  // namespace
