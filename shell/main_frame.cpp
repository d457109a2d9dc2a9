#include "shell/main_frame.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>

#include <algorithm>
#include <array>
#include <new>

#include "framework/command_bar.h"
#include "framework/resource_module.h"
#include "framework/translation.h"
#include "framework/win_app.h"
#include "shell/dunmere_unzip_app.h"
#include "view/command_bar_tooltips.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"
#include "view/shown_texts.h"
#include "view/window_settings.h"

namespace {

using framework::TBBUTTON;
using framework::TBSTATE_ENABLED;
using framework::TBSTYLE_BUTTON;
using framework::TBSTYLE_SEP;

// Open and Close, a separator, then View, Extract and Extract all; the images are the strip's
// five pictures in the same order. Whether a button is enabled follows the view's rules.
constexpr std::array<TBBUTTON, 6> kButtons = {{
    {0, framework::ID_FILE_OPEN, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
    {1, framework::ID_FILE_CLOSE, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, -1},
    {2, ids::ID_FILE_VIEW, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
    {3, ids::ID_FILE_EXTRACT, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
    {4, ids::ID_FILE_EXTRACT_ALL, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, -1},
}};

constexpr std::size_t kStringBufferChars = 256;

// The size of the window on its first run, in logical pixels. On the handheld the frame always
// filled the screen; on a desktop the window opens at this size until the user gives it another,
// which the next run restores. The list fills the window below the command bar, its Name column
// taking the width the others leave.
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;

}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

bool CMainFrame::PreCreateWindow(framework::CREATESTRUCT& cs) {
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(framework::CREATESTRUCT* cs) {
    if (CFrameWnd::OnCreate(cs) == -1) {
        return -1;
    }
    if (m_wndCommandBar.AddBitmap(ids::IDB_COMMAND_BAR, ids::kCommandBarImageCount,
                                  ids::kSmallImageSize, ids::kSmallImageSize) == -1 ||
        !m_wndCommandBar.AddButtons(kButtons)) {
        return -1;
    }
    // The close button only: no help and no OK button.
    if (!m_wndCommandBar.AddAdornments(0)) {
        return -1;
    }
    m_wndCommandBar.SetOverflowName(framework::Tr(view::texts::kMoreCommands));
    for (std::size_t i = 0; i < g_pszToolTips.size(); ++i) {
        g_pszToolTips[i] = LoadStringCopy(ids::IDS_TOOLTIP_FIRST + static_cast<std::uint32_t>(i));
    }
    Widget()->resize(kInitialWidth, kInitialHeight);
    RestoreWindowPlace();
    return 0;
}

void CMainFrame::RestoreWindowPlace() {
    if (GetApp() == nullptr) {
        return;
    }
    const std::u16string saved =
        GetApp()->GetProfileString(view::kSettingsSection, view::kWindowEntry);
    if (saved.empty()) {
        return;
    }
    // Qt checks the record and keeps the window on a screen that exists now; a record it cannot
    // read leaves the first size.
    Widget()->restoreGeometry(QByteArray::fromBase64(QString::fromStdU16String(saved).toLatin1()));
}

void CMainFrame::SaveWindowPlace() {
    if (GetApp() == nullptr || Widget() == nullptr) {
        return;
    }
    const QByteArray record = Widget()->saveGeometry().toBase64();
    GetApp()->WriteProfileString(view::kSettingsSection, view::kWindowEntry,
                                 QString::fromLatin1(record).toStdU16String());
    if (auto* view = dynamic_cast<CDunmereUnzipView*>(GetActiveView())) {
        view->SaveColumnWidths();
    }
}

void CMainFrame::OnDestroy() {
    // What the window looked like goes first, while the window and its list still exist.
    SaveWindowPlace();
    CFrameWnd::OnDestroy();
    for (std::unique_ptr<char16_t[]>& text : g_pszToolTips) {
        text.reset();
    }
}

void CMainFrame::OnHibernate() {
    // This frame is gone when Close returns.
    Close();
}

void CMainFrame::OnDropFiles(std::vector<std::string> hostPaths) {
    if (auto* app = dynamic_cast<CDunmereUnzipApp*>(GetApp())) {
        app->OpenFromOutside(hostPaths);
    }
}

std::unique_ptr<char16_t[]> CMainFrame::LoadStringCopy(std::uint32_t id) {
    std::array<char16_t, kStringBufferChars> buffer{};
    const auto length = static_cast<std::size_t>(std::max(0, framework::LoadString(id, buffer)));
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[length + 1]);
    if (copy) {
        std::copy_n(buffer.data(), length, copy.get());
        copy[length] = u'\0';
    }
    return copy;
}
