#pragma once

// The progress of Extract, Extract all and View, as the archive operations report it: once an
// entry of more than 4 MiB has been copying for half a second, a progress window shows its name
// and the bytes done, and stays until the command ends (or, taken, as long as its taker keeps it).
// Cancel there stops the copy after its current step. While it lives the observer is installed in
// the archive it was given.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/progress_observer.h"
#include "archive/unzip_archive.h"
#include "framework/progress_window.h"

namespace view {

class ExtractProgress final : public archive::ProgressObserver {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Entries above this size may show the window.
    static constexpr std::uint64_t kLargeEntry = 4 * 1024 * 1024;
    // How long such an entry copies before the window shows.
    static constexpr std::chrono::milliseconds kShowAfter{500};
    // How often the window is brought up to date, and so repainted.
    static constexpr std::chrono::milliseconds kUpdateEvery{50};

    // `title` is the window's; `clock` tells the time (the steady clock when none is given).
    ExtractProgress(archive::CUnzipArchive& archive, std::u16string title, Clock clock = {});
    ~ExtractProgress() override;
    ExtractProgress(const ExtractProgress&) = delete;
    ExtractProgress& operator=(const ExtractProgress&) = delete;

    // True once the person cancelled: the command does no more.
    bool Cancelled() const { return m_cancelled; }
    // The window, when one shows, brought up to the last step reported, for the caller to keep up
    // past the command's copy (the viewer keeps it until its text shows); null when none shows.
    // The observer shows no window after this.
    std::unique_ptr<framework::ProgressWindow> TakeWindow();

    void EntryStarted(const archive::ShownName& name, std::uint64_t size) override;
    bool EntryProgress(std::uint64_t done) override;
    void EntryEnded() override {}

  private:
    std::chrono::steady_clock::time_point Now() const;
    void Show(std::uint64_t done);

    archive::CUnzipArchive& m_archive;
    std::u16string m_title;
    Clock m_clock;
    std::unique_ptr<framework::ProgressWindow> m_window;
    std::u16string m_name;
    std::uint64_t m_size = 0;
    std::uint64_t m_done = 0;
    bool m_taken = false;
    std::chrono::steady_clock::time_point m_started{};
    std::chrono::steady_clock::time_point m_updated{};
    bool m_cancelled = false;
};

// The line the window shows: the entry's name, then "DONE of SIZE bytes" with thousands
// separators.
std::u16string ProgressText(std::u16string_view name, std::uint64_t done, std::uint64_t size);

}  // namespace view
