/*
 * Decides, from the steps an archive copy reports, when a progress window appears, how often it
 * repaints and whether the copy goes on. Each entry's start resets the name, size and start time;
 * a progress step may then open the window, refresh it and read its Cancel state, which travels
 * back as the return value. The window and the cancelled state outlast a single entry, so one
 * window can serve a whole command.
 */
#include "view/extract_progress.h"

#include <cstdint>
#include <string>

#include "encoding/code_page_converter.h"
#include "framework/modal_host.h"
#include "framework/translation.h"
#include "platform/settings.h"
#include "view/shown_texts.h"
#include "workspace/grouped_digits.h"

namespace view {

std::u16string ProgressText(std::u16string_view name, std::uint64_t done, std::uint64_t size) {
    return std::u16string(name) + u"\n" +
           view::texts::Fill(framework::Tr(view::texts::kBytesOfBytes),
                             workspace::GroupedDigits(done), workspace::GroupedDigits(size));
}

ExtractProgress::ExtractProgress(archive::CUnzipArchive& archive, std::u16string title, Clock clock)
    : m_archive(archive), m_title(std::move(title)), m_clock(std::move(clock)) {
    m_archive.SetProgressObserver(this);
}

ExtractProgress::~ExtractProgress() {
    m_archive.SetProgressObserver(nullptr);
}

std::chrono::steady_clock::time_point ExtractProgress::Now() const {
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

void ExtractProgress::EntryStarted(const archive::ShownName& name, std::uint64_t size) {
    // As the list shows the name: through its own code page.
    m_name = encoding::NameBytesToWide(name.bytes, name.codePage);
    m_size = size;
    m_done = 0;
    // The half second counts anew for each entry, so a run of quick entries opens no window.
    m_started = Now();
    if (m_window) {
        Show(0);
    }
}

bool ExtractProgress::EntryProgress(std::uint64_t done) {
    if (m_cancelled) {
        return false;
    }
    m_done = done;
    const auto now = Now();
    if (!m_window) {
        if (m_taken || m_size <= kLargeEntry || now - m_started < kShowAfter) {
            return true;
        }
        m_window = framework::CurrentModalHost().ShowProgressWindow(m_title);
        // Without a window the copy goes on, and the next step asks the host again.
        if (!m_window) {
            return true;
        }
        // Set one interval back so that the check below passes at once and the new window gets its
        // text in this same step.
        m_updated = now - kUpdateEvery;
    }
    if (now - m_updated >= kUpdateEvery) {
        m_updated = now;
        Show(done);
    }
    // Read at each step, outside the repaint limit, so Cancel need not wait for the next repaint.
    m_cancelled = m_window->CancelRequested();
    return !m_cancelled;
}

std::unique_ptr<framework::ProgressWindow> ExtractProgress::TakeWindow() {
    // Set even when there is no window to take, because it is what keeps later steps from opening
    // one.
    m_taken = true;
    if (m_window) {
        Show(m_done);
    }
    return std::move(m_window);
}

void ExtractProgress::Show(std::uint64_t done) {
    m_window->Update(ProgressText(m_name, done, m_size), done, m_size);
}

}  // namespace view
