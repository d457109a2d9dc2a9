// Test: every entry of the open archive is read and checked against its size and CRC-32, under
// the progress window of long work; one box at the end says what was found.

#include "framework/message_box.h"
#include "framework/translation.h"
#include "framework/wait_cursor.h"
#include "view/dunmere_unzip_view.h"
#include "view/extract_progress.h"
#include "view/shown_texts.h"
#include "view/test_report_text.h"

void CDunmereUnzipView::OnArchiveTest() {
    if (m_bOpened == 0) {
        return;
    }
    archive::TestReport report;
    {
        const view::ExtractProgress progress(m_archive, framework::Tr(view::texts::kProgressTest),
                                             m_progressClock);
        const framework::CWaitCursor wait;
        report = m_archive.TestAll();
    }
    // An archive that does not open has shown its box; a cancel wants no more.
    if (!report.opened || report.cancelled) {
        return;
    }
    bool damaged = false;
    const std::u16string text = view::TestReportText(report, damaged);
    framework::AfxMessageBox(text,
                             damaged ? framework::MB_ICONERROR : framework::MB_ICONINFORMATION);
}
