// Viewing a big entry as the person sees it, with the real windows on the offscreen platform: the
// progress window of the extraction stays up, the same window, while the viewer reads the file,
// and is still there when the View dialog paints its first screen of text; it goes right after,
// with the dialog still open. A failed or cancelled extraction closes it and opens no viewer, and
// a small entry shows no progress window at all. The view's clock runs a second a reading, so the
// window shows at the same step on any machine.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/modal_host.h"
#include "framework/qt_modal_host.h"
#include "framework/text_view.h"
#include "shell/main_frame.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/row_name.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using test_support::File;
using test_support::ProgramSession;
using test_support::ZipArchive;

namespace {

using test_support::PrintTo;

QProgressDialog* ShownProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The View dialog, once it shows.
QDialog* ShownViewer() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && qobject_cast<QProgressDialog*>(widget) == nullptr &&
            dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The boxes are the session's scripted host's; the dialogs and the progress window are the real
// one's, whose windows it counts.
class Split final : public framework::ModalHost {
  public:
    Split(framework::ModalHost& script, framework::ModalHost& real)
        : m_script(script), m_real(real) {}
    int MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) override {
        return m_script.MessageBox(text, caption, type);
    }
    std::optional<std::u16string> RunFileDialog(
        const framework::FileDialogRequest& request) override {
        return m_script.RunFileDialog(request);
    }
    int RunDialog(framework::CDialog& dialog) override { return m_real.RunDialog(dialog); }
    framework::CommandId TrackPopupMenu(const framework::CMenu& popup, framework::Point screen,
                                        unsigned flags) override {
        return m_script.TrackPopupMenu(popup, screen, flags);
    }
    std::unique_ptr<framework::ProgressWindow> ShowProgressWindow(
        std::u16string_view title) override {
        ++progressWindows;
        return m_real.ShowProgressWindow(title);
    }
    int progressWindows = 0;

  private:
    framework::ModalHost& m_script;
    framework::ModalHost& m_real;
};

// Sees the first paint of the viewer's text box, before it is painted: which progress window
// shows then, and the box's first line.
class FirstTextPaint final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || painted) {
            return false;
        }
        if (auto* box = dynamic_cast<framework::TextView*>(watched->parent())) {
            painted = true;
            progressWindow = ShownProgressWindow();
            firstLine = QString::fromStdU16String(box->LineText(0));
        }
        return false;
    }
    bool painted = false;
    QProgressDialog* progressWindow = nullptr;
    QString firstLine;
};

struct ViewProgressRow {
    std::string name;
    std::size_t size;                // of the entry, a multiple of 10 bytes
    bool damaged;                    // a CRC-32 that its data do not have
    bool cancel;                     // the person presses Cancel in the progress window
    bool progress;                   // a progress window shows
    bool viewer;                     // the View dialog shows the text
    std::vector<std::string> boxes;  // their texts
};

std::vector<ViewProgressRow> ViewProgressRows() {
    constexpr std::size_t kBig = 5 * 1024 * 1024;
    return {
        {"big_entry_keeps_the_window_until_the_text_shows", kBig, false, false, true, true, {}},
        {"small_entry_shows_no_window", 1000, false, false, false, true, {}},
        {"damaged_big_entry_closes_it_with_no_viewer",
         kBig,
         true,
         false,
         true,
         false,
         {"Error reading ZIP file", "Request a file error"}},
        {"cancelled_big_entry_closes_it_with_no_viewer", kBig, false, true, true, false, {}},
    };
}

class ViewProgressTest : public testing::TestWithParam<ViewProgressRow> {};

TEST_P(ViewProgressTest, ProgressWindowStaysUntilTheTextShows) {
    const ViewProgressRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    std::string data;
    data.reserve(row.size);
    while (data.size() < row.size) {
        data += "012345678\n";
    }
    ZipArchive zip{{File("big.txt", data)}};
    if (row.damaged) {
        zip.entries[0].statedCrc = 0x12345678;
    }
    session.OpenThroughDialog(session.DevicePath(session.WriteArchive("a.zip", zip)));
    ASSERT_EQ(session.Rows().size(), std::size_t{1});
    session.View()->GetListCtrl().SetItemState(0, framework::LVIS_SELECTED,
                                               framework::LVIS_SELECTED);
    QMainWindow* window = session.Frame()->Widget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    session.View()->SetProgressClock([tick = std::make_shared<std::chrono::seconds>(0)] {
        *tick += std::chrono::seconds(1);
        return std::chrono::steady_clock::time_point(*tick);
    });
    session.Host().ClearLog();

    FirstTextPaint paint;
    qApp->installEventFilter(&paint);
    // The person: watches the progress window while the copy runs (pressing Cancel when asked),
    // then, once the text has painted, looks until the progress window has gone (or long enough
    // to say it stays) and closes the viewer.
    QProgressDialog* duringCopy = nullptr;
    QProgressDialog* afterPaint = nullptr;
    int looksAfterPaint = 0;
    QTimer person;
    person.setInterval(0);
    QObject::connect(&person, &QTimer::timeout, [&] {
        QProgressDialog* shown = ShownProgressWindow();
        if (!paint.painted) {
            if (shown != nullptr && duringCopy == nullptr) {
                duringCopy = shown;
                if (row.cancel) {
                    shown->findChild<QPushButton*>()->click();
                }
            }
            return;
        }
        if (shown != nullptr && ++looksAfterPaint < 50) {
            return;
        }
        afterPaint = shown;
        if (QDialog* viewer = ShownViewer()) {
            viewer->reject();
        }
    });
    person.start();
    framework::QtModalHost real;
    Split split(session.Host(), real);
    framework::ModalHost* previous = framework::SetModalHost(&split);
    ASSERT_TRUE(session.Command(ids::ID_FILE_VIEW));
    framework::SetModalHost(previous);
    person.stop();
    qApp->removeEventFilter(&paint);

    ASSERT_EQ(split.progressWindows, row.progress ? 1 : 0);
    ASSERT_EQ(duringCopy != nullptr, row.progress);
    ASSERT_EQ(paint.painted, row.viewer);
    if (row.viewer) {
        ASSERT_EQ(paint.firstLine, QStringLiteral("012345678"));
        // The window of the copy, still up when the text first painted, and gone while the
        // viewer was still open.
        ASSERT_EQ(paint.progressWindow, duringCopy);
        ASSERT_EQ(afterPaint, nullptr);
    }
    ASSERT_EQ(ShownProgressWindow(), nullptr);
    ASSERT_EQ(ShownViewer(), nullptr);
    std::vector<std::string> boxes;
    for (const framework::testing::ModalEvent& event : session.Host().Log()) {
        if (event.kind == framework::testing::ModalEvent::Kind::MessageBox) {
            boxes.push_back(test_support::Utf8(event.text));
        }
    }
    ASSERT_EQ(boxes, row.boxes);
}

INSTANTIATE_TEST_SUITE_P(Entries, ViewProgressTest, testing::ValuesIn(ViewProgressRows()),
                         test_support::RowName());

}  // namespace
