#pragma once

// The progress of an open: once the walk of the archive's entries, the placeholders and the
// listing have taken half a second, the progress window shows "N of M files" and stays until the
// open ends. Cancel there stops the open; the view then leaves no archive open and an empty
// list, with no box. While it lives the observer is installed in the archive it was given.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/progress_observer.h"
#include "archive/unzip_archive.h"
#include "framework/progress_window.h"

namespace view {

class OpenProgress final : public archive::ProgressObserver {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // How long an open works before the window shows.
    static constexpr std::chrono::milliseconds kShowAfter{500};
    // How often the window is brought up to date, and so repainted.
    static constexpr std::chrono::milliseconds kUpdateEvery{50};

    OpenProgress(archive::CUnzipArchive& archive, std::u16string title, Clock clock = {});
    ~OpenProgress() override;
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

    // True once the person cancelled: the open does no more.
    bool Cancelled() const { return m_cancelled; }

    bool FilesProgress(std::uint64_t done, std::uint64_t total) override;
    // An open copies no entry data.
    void EntryStarted(const archive::ShownName&, std::uint64_t) override {}
    bool EntryProgress(std::uint64_t) override { return !m_cancelled; }
    void EntryEnded() override {}

  private:
    std::chrono::steady_clock::time_point Now() const;

    archive::CUnzipArchive& m_archive;
    std::u16string m_title;
    Clock m_clock;
    std::unique_ptr<framework::ProgressWindow> m_window;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_updated{};
    bool m_cancelled = false;
};

// The line the window shows: "DONE of TOTAL files" with thousands separators.
std::u16string FilesProgressText(std::uint64_t done, std::uint64_t total);

}  // namespace view
