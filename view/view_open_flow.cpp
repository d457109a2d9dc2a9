// The open flow and the three commands around it: Open, Close and Exit.

#include <optional>

#include "archive/central_directory.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/message_box.h"
#include "framework/translation.h"
#include "framework/wait_cursor.h"
#include "framework/win_app.h"
#include "platform/device_path.h"
#include "platform/kept_empty_files.h"
#include "view/dunmere_unzip_view.h"
#include "view/open_progress.h"
#include "view/resource_ids.h"
#include "view/shown_texts.h"
#include "workspace/listing_totals.h"
#include "workspace/name_code_page.h"

namespace {

// The formats that are ZIP archives under another extension (Java and Android packages,
// e-books, comic books, office documents, browser add-ons, Python wheels, map files).
constexpr std::u16string_view kZipBasedPatterns =
    u"*.jar;*.war;*.ear;*.apk;*.aar;*.epub;*.cbz;*.odt;*.ods;*.odp;*.odg;*.docx;*.xlsx;*.pptx;"
    u"*.xpi;*.whl;*.nupkg;*.vsix;*.kmz";

// ZIP archives first; then the ZIP-based formats, so that they can be picked without typing;
// then anything.
std::u16string ZipFilter() {
    namespace texts = view::texts;
    return framework::Tr(texts::kZipFiles) + u"|*.zip|" + framework::Tr(texts::kZipBasedFiles) +
           u"|" + std::u16string(kZipBasedPatterns) + u"|" + framework::Tr(texts::kAllFiles) +
           u"|*||";
}

}  // namespace

void CDunmereUnzipView::MapOpenCommands() {
    MessageMap().OnCommand(framework::ID_FILE_OPEN, [this] { OnFileOpen(); });
    MessageMap().OnCommand(framework::ID_FILE_CLOSE, [this] { OnFileClose(); });
    MessageMap().OnCommand(framework::ID_APP_EXIT, [this] { OnAppExit(); });
}

void CDunmereUnzipView::OpenArchive() {
    framework::CWaitCursor wait;
    g_nFileCount = 0;
    g_nTotalPacked = 0;
    g_nTotalUnpacked = 0;
    // The last open's rows name files the clearing is about to delete, and the list is filled
    // anew at the end whatever happens: they go first, so that a reopen does not hold them
    // beside this open's walk, kept files and placeholders.
    if (RowCount() > 0) {
        DeleteAllRows();
    }
    // The last archive's plaintext goes first, whatever the clearing manages.
    EmptyPlaintexts();
    // A long open shows its progress, and the person may stop it.
    view::OpenProgress progress(m_archive, framework::Tr(view::texts::kProgressOpen),
                                m_progressClock);
    // One walk of the archive's central directory serves the whole open: the code page of its
    // names, the placeholders and the listing's index.
    std::optional<archive::CentralDirectory> walked =
        archive::CentralDirectory::Read(m_szZipPath.data(), &progress);
    if (progress.Cancelled()) {
        // As a failed open leaves it: the workspace emptied, nothing listed.
        InitTempDir();
        ClearDirectory(m_szTempDir.data());
        EndCancelledOpen();
        return;
    }
    // The code page of the archive's names is settled first, so that the workspace path, the
    // placeholders and every name of this open go through the same one.
    workspace::FollowArchiveNameCodePage(walked);
    // Placeholders land in the workspace, whatever an extraction pointed the output at.
    InitTempDir();
    // Opened again, an archive would make the placeholders that the clearing deletes: with the
    // walk to make them from, the clearing keeps those, and making them claims them.
    std::optional<platform::KeptEmptyFiles> kept(std::in_place);
    ClearDirectory(m_szTempDir.data(), walked ? &*kept : nullptr);
    m_archive.SetPath(m_szZipPath.data());
    // Without a workspace path the output directory still names whatever it named before (an
    // extraction's destination, or nothing, which is the root): placeholders there would
    // truncate files of the same names. So nothing is created and the open fails.
    const bool haveWorkspace = m_szTempDir[0] != u'\0';
    const bool created =
        haveWorkspace && m_archive.CreatePlaceholders(walked ? &*walked : nullptr, &*kept) != 0;
    // Whatever was kept and not made again goes before the list is read, and with it the
    // names of the kept files.
    kept->DeleteUnclaimed();
    kept.reset();
    if (progress.Cancelled()) {
        // The placeholders made stay, as after a failure; the list shows none of them.
        EndCancelledOpen();
        return;
    }
    // The index keeps what the rows need of the walk, and the walk goes before the list fills.
    std::optional<workspace::EntryRecordIndex> index;
    if (walked) {
        index = workspace::EntryRecordIndex::Of(*walked);
        walked.reset();
    }
    // The list is refreshed either way, so after a failure it shows exactly what the workspace
    // holds: nothing, or the placeholders made before the failure.
    m_openProgress = &progress;
    m_openTotal = index ? index->size() : 0;
    RefreshList(std::move(index));
    m_openProgress = nullptr;
    if (progress.Cancelled()) {
        EndCancelledOpen();
        return;
    }
    m_bOpened = created ? 1 : 0;
    ShowOpenArchiveInTitle();
    if (!created) {
        framework::AfxMessageBox(ids::IDS_FILE_OPEN_FAILURE, framework::MB_ICONEXCLAMATION);
    }
}

void CDunmereUnzipView::EndCancelledOpen() {
    if (RowCount() > 0) {
        DeleteAllRows();
    }
    g_nFileCount = 0;
    m_bOpened = 0;
    m_archive.ForgetPassword();
    ShowOpenArchiveInTitle();
}

void CDunmereUnzipView::ShowOpenArchiveInTitle() {
    framework::CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    // The archive's file name while it is open; a failed open leaves no archive to name.
    std::u16string_view name;
    if (m_bOpened != 0) {
        name = platform::BoundedView(m_szZipPath);
        if (const std::size_t slash = name.rfind(u'\\'); slash != std::u16string_view::npos) {
            name.remove_prefix(slash + 1);
        }
    }
    frame->UpdateFrameTitleForDocument(name);
}

void CDunmereUnzipView::OpenChosenArchive(std::u16string_view path) {
    // A path that does not fit the view's buffers is not cut, since a cut path would name
    // another file: it is not remembered, and the open flow fails on the empty path.
    // Names match without regard to letter case, as the device's names do; the lists keep the
    // file's own spelling, so that the next run finds it as written.
    const std::u16string existing = platform::ExistingDevicePath(path);
    platform::WidePath chosen{};
    if (platform::CopyBounded(chosen, std::u16string_view(existing))) {
        m_szZipPath = chosen;
        // Both lists remember the path before it is opened, so one that fails is still there.
        framework::CFrameWnd* frame = GetParentFrame();
        if (frame != nullptr && frame->GetApp() != nullptr) {
            frame->GetApp()->AddToRecentFileList(GetZipPath());
        }
        if (!IsRecentFile()) {
            AddRecentFile();
        }
    } else {
        m_szZipPath.fill(u'\0');
    }
    OpenArchive();
}

void CDunmereUnzipView::OnFileOpen() {
    // The path is forgotten first: a cancelled dialog leaves it empty.
    m_szZipPath.fill(u'\0');
    framework::CFileDialog dialog(true, nullptr, nullptr,
                                  framework::OFN_HIDEREADONLY | framework::OFN_OVERWRITEPROMPT,
                                  ZipFilter().c_str(), nullptr);
    if (dialog.DoModal() != framework::IDOK) {
        return;
    }
    OpenChosenArchive(dialog.GetPathName());
}

void CDunmereUnzipView::OnFileClose() {
    EmptyPlaintexts();
    ClearDirectory(m_szTempDir.data());
    m_bOpened = 0;
    ShowOpenArchiveInTitle();
    // The archive's password is kept only while it is open.
    m_archive.ForgetPassword();
    // The workspace is empty now, so the list empties and the file count drops to 0; the
    // archive path and the size totals stay until the next open.
    RefreshList();
}

void CDunmereUnzipView::OnAppExit() {
    // Exit is the one way out that empties the workspace.
    EmptyPlaintexts();
    ClearDirectory(m_szTempDir.data());
    framework::CFrameWnd* frame = GetParentFrame();
    framework::CWinApp* app = frame != nullptr ? frame->GetApp() : nullptr;
    framework::CFrameWnd* mainWindow = app != nullptr ? app->GetMainWnd() : frame;
    if (mainWindow != nullptr) {
        // The frame, and this view with it, are gone when Close returns.
        mainWindow->Close();
    }
}
