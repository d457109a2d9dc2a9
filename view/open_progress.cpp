/*
 * Counts the files an open has worked through and lets the person stop it. The archive reports
 * through the observer installed at construction, and the return value of each report says whether
 * to go on. A window appears only after the delay, is refreshed at intervals, and closes with this
 * object, which owns it.
 */
#include "view/open_progress.h"

#include <algorithm>

#include "framework/modal_host.h"
#include "framework/translation.h"
#include "view/shown_texts.h"
#include "workspace/grouped_digits.h"

namespace view {

std::u16string FilesProgressText(std::uint64_t done, std::uint64_t total) {
    return texts::Fill(framework::Tr(texts::kFilesOfFiles), workspace::GroupedDigits(done),
                       workspace::GroupedDigits(total));
}

OpenProgress::OpenProgress(archive::CUnzipArchive& archive, std::u16string title, Clock clock)
    : m_archive(archive), m_title(std::move(title)), m_clock(std::move(clock)) {
    // The delay runs from here, not from the first report, so time spent before that report counts
    // too.
    m_started = Now();
    m_archive.SetProgressObserver(this);
}

OpenProgress::~OpenProgress() {
    m_archive.SetProgressObserver(nullptr);
}

std::chrono::steady_clock::time_point OpenProgress::Now() const {
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

bool OpenProgress::FilesProgress(std::uint64_t done, std::uint64_t total) {
    if (m_cancelled) {
        return false;
    }
    const auto now = Now();
    if (!m_window) {
        if (now - m_started < kShowAfter) {
            return true;
        }
        m_window = framework::CurrentModalHost().ShowProgressWindow(m_title);
        if (!m_window) {
            return true;
        }
        m_updated = now - kUpdateEvery;
    }
    if (now - m_updated >= kUpdateEvery) {
        m_updated = now;
        // A walk that knows no total counts what it has.
        const std::uint64_t of = std::max(total, done);
        // With 120 done and a total of 0 the window shows 120 of 120, so the total it gets is not
        // below the count.
        m_window->Update(FilesProgressText(done, of), done, of);
    }
    m_cancelled = m_window->CancelRequested();
    return !m_cancelled;
}

}  // namespace view
