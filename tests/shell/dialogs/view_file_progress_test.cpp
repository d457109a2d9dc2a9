// The View-file dialog given the progress window of its file's extraction: the real dialog on the
// offscreen platform keeps the window up until its box has painted the first screen, whatever the
// file gave (a text, or no mapping at all), and closes it then with the dialog still open; a
// dialog run where nothing is ever painted closes it when it ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/modal_host.h"
#include "framework/progress_window.h"
#include "framework/qt_modal_host.h"
#include "framework/text_view.h"
#include "shell/dialogs/view_file_dlg.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"

namespace {

using dialogs_test::DialogEnvironment;
using test_support::PrintTo;

// A progress window that says whether it is still up.
class WatchedWindow final : public framework::ProgressWindow {
  public:
    explicit WatchedWindow(std::shared_ptr<bool> up) : m_up(std::move(up)) { *m_up = true; }
    ~WatchedWindow() override { *m_up = false; }
    WatchedWindow(const WatchedWindow&) = delete;
    WatchedWindow& operator=(const WatchedWindow&) = delete;
    void Update(std::u16string_view, std::uint64_t, std::uint64_t) override {}
    bool CancelRequested() override { return false; }

  private:
    std::shared_ptr<bool> m_up;
};

// Whether the window was up when the box first painted; the filter sees the paint before it
// happens.
class FirstBoxPaint final : public QObject {
  public:
    explicit FirstBoxPaint(std::shared_ptr<bool> up) : m_up(std::move(up)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted &&
            dynamic_cast<framework::TextView*>(watched->parent()) != nullptr) {
            painted = true;
            upAtPaint = *m_up;
        }
        return false;
    }
    bool painted = false;
    bool upAtPaint = false;

  private:
    std::shared_ptr<bool> m_up;
};

struct ShownFileRow {
    std::string name;
    // Makes the file the dialog is given, under `root`; its device path.
    std::u16string (*path)(DialogEnvironment& env);
};

std::vector<ShownFileRow> ShownFileRows() {
    return {{"text",
             [](DialogEnvironment& env) {
                 test_support::WriteBytes(env.Root() / "a.txt", "first line\nsecond line\n");
                 return env.DevicePath(env.Root() / "a.txt");
             }},
            {"empty_file",
             [](DialogEnvironment& env) {
                 test_support::WriteBytes(env.Root() / "empty.txt", "");
                 return env.DevicePath(env.Root() / "empty.txt");
             }},
            {"missing_file",
             [](DialogEnvironment& env) { return env.DevicePath(env.Root() / "gone.txt"); }}};
}

class ViewFileProgressTest : public testing::TestWithParam<ShownFileRow> {};

TEST_P(ViewFileProgressTest, WindowGoesOnceTheBoxHasPainted) {
    DialogEnvironment env;
    const std::u16string path = GetParam().path(env);
    framework::QtModalHost real;
    const framework::ScopedModalHost installed(real);
    auto up = std::make_shared<bool>(false);
    CViewFileDlg dialog(path.c_str());
    dialog.KeepUntilTextShows(std::make_unique<WatchedWindow>(up));

    FirstBoxPaint paint(up);
    qApp->installEventFilter(&paint);
    // The person looks after the first paint until the window has gone, or long enough to say it
    // stays, then closes the dialog.
    bool upAfterPaint = true;
    int looks = 0;
    QTimer person;
    person.setInterval(0);
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (!paint.painted || (*up && ++looks < 50)) {
            return;
        }
        upAfterPaint = *up;
        dialog.Widget()->reject();
    });
    person.start();
    dialog.DoModal();
    person.stop();
    qApp->removeEventFilter(&paint);

    ASSERT_TRUE(paint.painted);
    ASSERT_TRUE(paint.upAtPaint);
    ASSERT_FALSE(upAfterPaint);
}

INSTANTIATE_TEST_SUITE_P(Files, ViewFileProgressTest, testing::ValuesIn(ShownFileRows()),
                         test_support::RowName());

TEST(ViewFileProgress, NeverPaintedClosesTheWindowWhenItEnds) {
    DialogEnvironment env;
    test_support::WriteBytes(env.Root() / "a.txt", "text");
    auto up = std::make_shared<bool>(false);
    CViewFileDlg dialog(env.DevicePath(env.Root() / "a.txt").c_str());
    dialog.KeepUntilTextShows(std::make_unique<WatchedWindow>(up));
    bool upWhileOpen = false;

    env.Run(dialog, [&](framework::CDialog&) { upWhileOpen = *up; });

    ASSERT_TRUE(upWhileOpen);
    ASSERT_FALSE(*up);
}

}  // namespace
