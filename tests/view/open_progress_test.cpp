// A long open as the person meets it: an archive of a million entries shows the progress window
// ("N of M files") once the open has taken half a second, its Cancel stops the open with no
// archive open, an empty list and no box, and the program opens the next archive as usual; the
// real window shows over the middle of the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "archive/central_directory.h"
#include "framework/modal_host.h"
#include "framework/qt_modal_host.h"
#include "shell/main_frame.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "tests/support/qt/qt_text.h"
#include "view/dunmere_unzip_view.h"
#include "workspace/listing_totals.h"

using framework::testing::ModalEvent;
using test_support::File;
using test_support::ProgramSession;
using test_support::Q;
using test_support::ZipArchive;

namespace {

ZipArchive Entries(int count) {
    ZipArchive archive;
    archive.entries.reserve(static_cast<std::size_t>(count));
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "f%07d.txt", i);
        archive.entries.push_back(File(name, ""));
    }
    return archive;
}

QStringList ProgressTitles(const ProgramSession& session) {
    QStringList titles;
    for (const ModalEvent& event : const_cast<ProgramSession&>(session).Host().Log()) {
        if (event.kind == ModalEvent::Kind::Progress) {
            titles << Q(event.text);
        }
    }
    return titles;
}

TEST(OpenProgress, CancelStopsAMillionEntryOpen) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto huge = session.WriteArchive("million.zip", Entries(1000000));
    const auto small = session.WriteArchive("small.zip", {{File("a.txt", "a")}});
    // The archive holds what it says: a walk finds every entry.
    const auto walked = archive::CentralDirectory::Read(session.DevicePath(huge).c_str());
    ASSERT_TRUE(walked.has_value());
    ASSERT_EQ(walked->size(), 1000000u);
    // The steady clock: the window shows after half a second of the walk, and the person
    // cancels it as soon as it does.
    session.Host().QueueProgressCancel();

    session.OpenThroughDialog(session.DevicePath(huge));

    CDunmereUnzipView* view = session.View();
    ASSERT_EQ(ProgressTitles(session), QStringList{"Open"});
    ASSERT_FALSE(view->IsArchiveOpened());
    ASSERT_EQ(view->GetListCtrl().GetItemCount(), 0);
    ASSERT_EQ(g_nFileCount, 0);
    ASSERT_EQ(session.MessageBoxes(), std::vector<std::string>{});
    ASSERT_EQ(Q(session.Frame()->GetWindowText()), QString("Dunmere Unzip"));
    // The program goes on as before.
    session.OpenThroughDialog(session.DevicePath(small));
    ASSERT_TRUE(view->IsArchiveOpened());
    ASSERT_EQ(view->GetListCtrl().GetItemCount(), 1);
}

// The file dialog and the boxes are the session's scripted host's; the progress window is the
// real one's.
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
    int RunDialog(framework::CDialog& dialog) override { return m_script.RunDialog(dialog); }
    framework::CommandId TrackPopupMenu(const framework::CMenu& popup, framework::Point screen,
                                        unsigned flags) override {
        return m_script.TrackPopupMenu(popup, screen, flags);
    }
    std::unique_ptr<framework::ProgressWindow> ShowProgressWindow(
        std::u16string_view title) override {
        return m_real.ShowProgressWindow(title);
    }

  private:
    framework::ModalHost& m_script;
    framework::ModalHost& m_real;
};

TEST(OpenProgress, RealWindowShowsFilesDoneOverTheMainWindow) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const auto archive = session.WriteArchive("many.zip", Entries(20000));
    QMainWindow* window = session.Frame()->Widget();
    window->move(200, 150);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Each reading of the clock 20 ms after the last, so the window shows at the same step on
    // any machine.
    auto tick = std::make_shared<std::chrono::milliseconds>(0);
    session.View()->SetProgressClock([tick] {
        *tick += std::chrono::milliseconds(20);
        return std::chrono::steady_clock::time_point(*tick);
    });
    framework::QtModalHost real;
    Split split(session.Host(), real);
    QString label;
    QPoint dialogCentre;
    // The person: looks for the window and presses its Cancel once it shows a count.
    QTimer person;
    person.setInterval(0);
    QObject::connect(&person, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (dialog != nullptr && dialog->isVisible() && !dialog->labelText().isEmpty()) {
                label = dialog->labelText();
                dialogCentre = dialog->frameGeometry().center();
                dialog->findChild<QPushButton*>()->click();
            }
        }
    });
    person.start();
    session.Host().QueueFileDialogAnswer(session.DevicePath(archive));
    framework::ModalHost* previous = framework::SetModalHost(&split);
    session.Command(framework::ID_FILE_OPEN);
    person.stop();
    framework::SetModalHost(previous);

    ASSERT_TRUE(label.endsWith(QStringLiteral(" of 20,000 files"))) << qPrintable(label);
    ASSERT_TRUE((dialogCentre - window->frameGeometry().center()).manhattanLength() <= 4)
        << dialogCentre.x() << "," << dialogCentre.y();
    ASSERT_FALSE(session.View()->IsArchiveOpened());
    ASSERT_EQ(session.View()->GetListCtrl().GetItemCount(), 0);
}

}  // namespace
