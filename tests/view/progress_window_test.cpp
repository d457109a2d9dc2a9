// The progress window of long work, as the person sees it: the real window on the offscreen
// platform over an archive of a few hundred MiB, written at test time. The window shows the
// entry's name and the bytes done, repaints while the copy runs, and its Cancel stops the copy
// after the current step: the partly written file goes, the file finished before stays, the
// entry after is not started, and no box is shown. The clock is the test's own, each reading
// 20 ms after the last, so that the window shows at the same step on any machine.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "archive/unzip_archive.h"
#include "framework/modal_host.h"
#include "framework/testing/scripted_modal_host.h"
#include "platform/code_pages.h"
#include "platform/settings.h"
#include "tests/support/message_recorder.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"
#include "view/extract_progress.h"

namespace {

using test_support::PrintTo;

constexpr std::uint64_t kHugeSize = 300ull * 1024 * 1024;

// Counts the paint events of the progress window and of what it holds.
class PaintCounter final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (QObject* o = watched; o != nullptr; o = o->parent()) {
                if (qobject_cast<QProgressDialog*>(o) != nullptr) {
                    ++paints;
                    break;
                }
            }
        }
        return false;
    }
    int paints = 0;
};

QProgressDialog* ShownProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

std::set<std::string> FileNames(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        names.insert(item.path().filename().string());
    }
    return names;
}

// What the observer makes of the steps it hears of, through the scripted host.
struct ShowsOnlyForALargeEntryAfterHalfASecondRow {
    std::string name;
    qulonglong size;
    int stepMs;  // clock time per step
    int steps;
    bool shown;
};

std::vector<ShowsOnlyForALargeEntryAfterHalfASecondRow>
ShowsOnlyForALargeEntryAfterHalfASecondRows() {
    std::vector<ShowsOnlyForALargeEntryAfterHalfASecondRow> rows;
    constexpr qulonglong kLarge = 4 * 1024 * 1024 + 1;
    rows.push_back({"large_0_5_s", kLarge, 10, 50, true});
    rows.push_back({"large_just_under_0_5_s", kLarge, 10, 49, false});
    rows.push_back({"4_MiB_exactly_for_ever", qulonglong{4 * 1024 * 1024}, 1000, 50, false});
    return rows;
}

class ProgressWindowTest
    : public testing::TestWithParam<ShowsOnlyForALargeEntryAfterHalfASecondRow> {};

TEST_P(ProgressWindowTest, ShowsOnlyForALargeEntryAfterHalfASecond) {
    const ShowsOnlyForALargeEntryAfterHalfASecondRow& row = GetParam();
    framework::testing::ScriptedModalHost host;
    const framework::ScopedModalHost installed(host);
    archive::CUnzipArchive archive;
    auto now = std::make_shared<std::chrono::milliseconds>(0);
    view::ExtractProgress progress(archive, u"View",
                                   [now] { return std::chrono::steady_clock::time_point(*now); });
    progress.EntryStarted({"big.bin", platform::AnsiCodePage()}, row.size);
    for (int i = 1; i <= row.steps; ++i) {
        *now += std::chrono::milliseconds(row.stepMs);
        ASSERT_TRUE(progress.EntryProgress(static_cast<std::uint64_t>(i) * 16384));
    }
    progress.EntryEnded();
    ASSERT_EQ(host.Log().size(), row.shown ? std::size_t{1} : std::size_t{0});
    if (row.shown) {
        ASSERT_EQ(host.Log()[0].text, std::u16string(u"View"));
        ASSERT_EQ(host.Log()[0].items.back(),
                  view::ProgressText(u"big.bin", static_cast<std::uint64_t>(row.steps) * 16384,
                                     row.size));
    }
}

// The window names the entry as its row does: a name flagged UTF-8 through UTF-8, whatever the
// names' code page is.
TEST(ProgressWindow, NamesTheEntryInItsOwnCodePage) {
    framework::testing::ScriptedModalHost host;
    const framework::ScopedModalHost installed(host);
    archive::CUnzipArchive archive;
    auto now = std::make_shared<std::chrono::milliseconds>(0);
    view::ExtractProgress progress(archive, u"View",
                                   [now] { return std::chrono::steady_clock::time_point(*now); });
    constexpr std::uint64_t kLarge = 4 * 1024 * 1024 + 1;
    progress.EntryStarted({"\xF0\x9F\x98\x80\xE8\xA1\xA8\xE6\x83\x85.bin", platform::kUtf8CodePage},
                          kLarge);
    *now += std::chrono::milliseconds(600);
    ASSERT_TRUE(progress.EntryProgress(16384));
    progress.EntryEnded();
    ASSERT_EQ(host.Log().size(), std::size_t{1});
    EXPECT_EQ(host.Log()[0].items.back(),
              view::ProgressText(u"\U0001F600\u8868\u60C5.bin", 16384, kLarge));
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgressWindowTest,
                         testing::ValuesIn(ShowsOnlyForALargeEntryAfterHalfASecondRows()),
                         test_support::RowName());

TEST(ProgressWindow, CancelStopsAfterTheStepAndKeepsTheFilesBefore) {
    test_support::TempDir dir;
    std::filesystem::create_directory(dir / "out");
    test_support::WriteLargeStoredZip(
        dir / "large.zip", {{"first.txt", 1000}, {"media/huge.bin", kHugeSize}, {"last.txt", 10}});
    test_support::MessageRecorder messages;
    // No host installed: the windows are the real ones.
    framework::ModalHost* previous = framework::SetModalHost(nullptr);

    archive::CUnzipArchive archive;
    archive.SetPath(dir.DevicePath("large.zip").c_str());
    archive.SetOutputDir((dir.DeviceBytes() + "\\out").c_str());

    PaintCounter paints;
    qApp->installEventFilter(&paints);
    // Plays the person: looks at the window whenever it lets events through, and after a few
    // looks presses its Cancel.
    QString title;
    QString text;
    int looks = 0;
    int paintsBeforeCancel = 0;
    QTimer person;
    person.setInterval(0);
    QObject::connect(&person, &QTimer::timeout, [&] {
        QProgressDialog* window = ShownProgressWindow();
        if (window == nullptr) {
            return;
        }
        title = window->windowTitle();
        text = window->labelText();
        if (++looks == 20) {
            paintsBeforeCancel = paints.paints;
            window->findChild<QPushButton*>()->click();
        }
    });
    person.start();

    auto tick = std::make_shared<std::chrono::milliseconds>(0);
    int result = -1;
    bool cancelled = false;
    {
        view::ExtractProgress progress(archive, u"Extract all", [tick] {
            *tick += std::chrono::milliseconds(20);
            return std::chrono::steady_clock::time_point(*tick);
        });
        result = archive.ExtractAll();
        cancelled = progress.Cancelled();
    }
    person.stop();
    qApp->removeEventFilter(&paints);
    framework::SetModalHost(previous);

    ASSERT_EQ(result, 0);
    ASSERT_TRUE(cancelled);
    ASSERT_EQ(title, QStringLiteral("Extract all"));
    ASSERT_TRUE(text.startsWith(QStringLiteral("huge.bin\n"))) << qPrintable(text);
    ASSERT_TRUE(text.endsWith(QStringLiteral(" of 314,572,800 bytes"))) << qPrintable(text);
    ASSERT_EQ(looks, 20);
    ASSERT_TRUE(paintsBeforeCancel > 0) << "the window painted while the copy ran";
    ASSERT_TRUE(ShownProgressWindow() == nullptr);
    ASSERT_TRUE(messages.Messages().empty());
    ASSERT_EQ(FileNames(dir / "out"), (std::set<std::string>{"first.txt"}));
}

}  // namespace
