#include "driver/program/program_state.h"

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>

#include <chrono>
#include <memory>

#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "view/dunmere_unzip_view.h"
#include "workspace/listing_totals.h"

namespace driver {
namespace {

constexpr int kStartOpenDeadlineMs = 30000;
constexpr int kEventSliceMs = 20;

}  // namespace

ProgramState::ProgramState(Transcript& transcript)
    : m_observer(transcript), m_hostInstalled(m_host) {
    m_host.SetObserver(&m_observer);
}

ProgramState::~ProgramState() {
    End();
    m_app.reset();
    m_qtApp.reset();
}

bool ProgramState::Start(std::vector<std::u16string> arguments) {
    End();
    m_app.reset();
    if (m_qtApp == nullptr && QCoreApplication::instance() == nullptr) {
        // The window is made but never shown on a screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_qtArgv = {m_programName.data(), nullptr};
        m_qtApp = std::make_unique<QApplication>(m_qtArgc, m_qtArgv.data());
    }
    // Each start stands for a new run of the program, which begins with no totals.
    g_nFileCount = 0;
    g_nTotalPacked = 0;
    g_nTotalUnpacked = 0;
    m_app = std::make_unique<CDunmereUnzipApp>();
    m_app->SetCommandLine(std::move(arguments));
    if (!m_app->InitInstance()) {
        End();
        return false;
    }
    if (CDunmereUnzipView* view = View()) {
        // A script has no time to wait: each reading of the clock is a second after the last,
        // so an entry large enough for a progress window shows it at its second step.
        view->SetProgressClock([tick = std::make_shared<std::chrono::seconds>(0)] {
            *tick += std::chrono::seconds(1);
            return std::chrono::steady_clock::time_point(*tick);
        });
    }
    // An archive on the command line opens from the event loop once the window has painted;
    // the script's next line sees it opened. The deadline only keeps a broken start from
    // hanging the driver.
    const QDeadlineTimer deadline(kStartOpenDeadlineMs);
    while (m_app->HasPendingArchive() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs);
    }
    return !m_app->HasPendingArchive();
}

void ProgramState::EndIfWindowClosed() {
    if (m_app != nullptr && m_app->GetMainWnd() == nullptr && !m_app->HasEnded()) {
        m_app->Run();
    }
}

void ProgramState::End() {
    if (m_app == nullptr) {
        return;
    }
    if (CMainFrame* frame = Frame()) {
        frame->Close();
    }
    EndIfWindowClosed();
    m_app->ExitInstance();
}

CMainFrame* ProgramState::Frame() const {
    return m_app != nullptr ? dynamic_cast<CMainFrame*>(m_app->GetMainWnd()) : nullptr;
}

CDunmereUnzipView* ProgramState::View() const {
    return m_app != nullptr ? m_app->GetView() : nullptr;
}

}  // namespace driver
