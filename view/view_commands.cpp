// The commands on the open archive and its rows: View, Extract, Extract all, Comment and the two
// Property commands. Each runs its dialog modally with no parent, through the dialogs the shell
// handed over, and calls the archive operations on m_archive; those operations show their own
// failures. A view that was given no dialogs runs none of these commands.

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "encoding/wide_name_to_bytes.h"
#include "framework/command_ids.h"
#include "framework/list_ctrl.h"
#include "framework/progress_window.h"
#include "framework/translation.h"
#include "framework/wait_cursor.h"
#include "platform/bounded_string.h"
#include "platform/device_path.h"
#include "platform/file_ops.h"
#include "platform/host_folder.h"
#include "platform/text_utf.h"
#include "view/desktop_handover.h"
#include "view/dunmere_unzip_view.h"
#include "view/extract_progress.h"
#include "view/replace_asker.h"
#include "view/resource_ids.h"
#include "view/shown_texts.h"
#include "workspace/listing.h"

namespace {

constexpr auto kNameBytesCapacity = static_cast<std::int32_t>(platform::kNameBytes);

// The destination the Extract-to dialog composed, opened once for the whole command: every file
// of the command is made in that folder by name alone, and only the entries' names go through
// the names' code page. A destination that does not fit a wide path is refused rather than cut,
// since the cut path could name some other folder; the command then extracts nothing. One that
// cannot be opened still runs the command, whose files each fail as files that cannot be made.
std::optional<platform::HostFolder> OpenDestination(std::u16string_view destination) {
    platform::WidePath wide{};
    if (!platform::CopyBounded(wide, destination)) {
        return std::nullopt;
    }
    return platform::HostFolder::OpenDevice(destination);
}

// Where the person's choices put the files: into the opened destination, under their folders when
// asked, and never over a file that stood there without the question.
archive::OutputTarget TargetOf(const view::ExtractDestination& chosen,
                               const platform::HostFolder& destination) {
    return {.folder = &destination,
            .layout = chosen.keepFolders ? archive::FolderLayout::KeepFolders
                                         : archive::FolderLayout::Flat,
            .replace = archive::ReplacePolicy::Ask,
            .ask = &view::AskToReplace};
}

// After a successful extraction the destination goes to the file manager when the person asked
// for it.
void OpenFolderWhenAsked(const view::ExtractDestination& chosen, bool succeeded) {
    if (!succeeded || !chosen.openFolderWhenDone) {
        return;
    }
    view::HandToDesktop(
        chosen.destination, ids::IDS_OPEN_FOLDER_FAILURE,
        platform::HostBytesToUtf16(platform::HostPathFromDevice(chosen.destination)));
}

}  // namespace

std::optional<std::u16string> CDunmereUnzipView::ExtractIntoWorkspace(const std::u16string& name,
                                                                      std::u16string_view title,
                                                                      bool* cancelled) {
    // Also points the output directory back at the workspace, after any Extract.
    InitTempDir();
    // Without a workspace there is nowhere to extract to, and a joined path that does not fit
    // is not cut: the cut path could name another file.
    if (m_szTempDir[0] == u'\0') {
        return std::nullopt;
    }
    platform::WidePath path{};
    if (!platform::CopyBounded(path, platform::BoundedView(m_szTempDir)) ||
        !platform::AppendBounded(path, std::u16string_view(u"\\")) ||
        !platform::AppendBounded(path, std::u16string_view(name))) {
        return std::nullopt;
    }
    platform::NameBytes bytes{};
    encoding::WideNameToBytes(bytes.data(), path.data(), kNameBytesCapacity);
    view::ExtractProgress progress(m_archive, std::u16string(title), m_progressClock);
    const bool extracted = m_archive.ExtractEntry(bytes.data()) != 0;
    if (cancelled != nullptr) {
        *cancelled = progress.Cancelled();
    }
    if (!extracted || progress.Cancelled()) {
        return std::nullopt;
    }
    std::u16string file(platform::BoundedView(path));
    NotePlaintext(file, bytes.data());
    return file;
}

bool CDunmereUnzipView::NotePlaintext(const std::u16string& path, const char* name) {
    unz_file_info info{};
    if (m_archive.GetEntryInfo(name, &info) == 0 || (info.flag & 1) == 0) {
        return false;
    }
    if (std::find(m_plaintexts.begin(), m_plaintexts.end(), path) == m_plaintexts.end()) {
        m_plaintexts.push_back(path);
    }
    return true;
}

void CDunmereUnzipView::EmptyPlaintext(const std::u16string& path) {
    const auto it = std::find(m_plaintexts.begin(), m_plaintexts.end(), path);
    if (it != m_plaintexts.end()) {
        platform::EmptyFile(*it);
        m_plaintexts.erase(it);
    }
}

void CDunmereUnzipView::EmptyPlaintexts() {
    for (const std::u16string& path : m_plaintexts) {
        platform::EmptyFile(path);
    }
    m_plaintexts.clear();
}

void CDunmereUnzipView::OnFileOpenWith() {
    framework::CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, framework::LVNI_SELECTED);
    if (row < 0) {
        return;
    }
    const std::u16string name = list.GetItemText(row, workspace::kNameColumn);
    // A failed extraction has shown its boxes; nothing half made goes to another program.
    const auto path = ExtractIntoWorkspace(name, framework::Tr(view::texts::kProgressOpen));
    if (!path) {
        return;
    }
    view::HandToDesktop(*path, ids::IDS_OPEN_WITH_FAILURE, name);
}

void CDunmereUnzipView::OnFileView() {
    if (m_dialogs == nullptr) {
        return;
    }
    framework::CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, framework::LVNI_SELECTED);
    if (row < 0) {
        return;
    }
    const std::u16string name = list.GetItemText(row, workspace::kNameColumn);

    // Also points the output directory back at the workspace, after any Extract.
    InitTempDir();
    // Without a workspace there is nowhere to extract to, and a joined path that does not fit
    // is not cut: the cut path could name another file. Either way nothing is shown.
    if (m_szTempDir[0] == u'\0') {
        return;
    }
    platform::WidePath path{};
    if (!platform::CopyBounded(path, platform::BoundedView(m_szTempDir)) ||
        !platform::AppendBounded(path, std::u16string_view(u"\\")) ||
        !platform::AppendBounded(path, std::u16string_view(name))) {
        return;
    }
    platform::NameBytes bytes{};
    encoding::WideNameToBytes(bytes.data(), path.data(), kNameBytesCapacity);
    // The entry lands over its placeholder. The viewer opens only over an entry extracted whole:
    // after a failure its boxes are the last thing shown, since an empty viewer would pass the
    // placeholder off as an empty file. Cancelled, it shows nothing. The progress window of a long
    // extraction stays up while the viewer reads the text and goes once the text shows, so there
    // is never a moment with nothing on screen.
    std::unique_ptr<framework::ProgressWindow> shown;
    {
        view::ExtractProgress progress(m_archive, framework::Tr(view::texts::kProgressView),
                                       m_progressClock);
        if (m_archive.ExtractEntry(bytes.data()) == 0 || progress.Cancelled()) {
            return;
        }
        shown = progress.TakeWindow();
    }
    const std::u16string viewed(platform::BoundedView(path));
    NotePlaintext(viewed, bytes.data());
    m_dialogs->ViewFile(path.data(), std::move(shown));
    // An encrypted entry's plaintext is read only while the viewer shows it.
    EmptyPlaintext(viewed);
}

void CDunmereUnzipView::OnFileExtract() {
    if (m_dialogs == nullptr) {
        return;
    }
    const view::ExtractDestination chosen = m_dialogs->ChooseExtractDestination(m_szZipPath.data());
    if (chosen.result != framework::IDOK) {
        return;
    }
    const std::optional<platform::HostFolder> destination = OpenDestination(chosen.destination);
    if (!destination) {
        return;
    }
    // The selected rows in increasing index order, extracted together under the wait cursor and
    // the progress window: the pool writes them at once, each row still gets its own result and
    // boxes in turn, and a cancel in the progress window ends the command there.
    view::ExtractProgress progress(m_archive, framework::Tr(view::texts::kProgressExtract),
                                   m_progressClock);
    framework::CListCtrl& list = GetListCtrl();
    std::vector<platform::NameBytes> names;
    for (int row = list.GetNextItem(-1, framework::LVNI_SELECTED); row >= 0;
         row = list.GetNextItem(row, framework::LVNI_SELECTED)) {
        platform::WidePath name{};
        if (!platform::CopyBounded(
                name, std::u16string_view(list.GetItemText(row, workspace::kNameColumn)))) {
            continue;
        }
        encoding::WideNameToBytes(names.emplace_back().data(), name.data(), kNameBytesCapacity);
    }
    std::vector<const char*> requests;
    requests.reserve(names.size());
    for (const platform::NameBytes& name : names) {
        requests.push_back(name.data());
    }
    if (requests.empty()) {
        return;
    }
    bool succeeded = false;
    {
        framework::CWaitCursor wait;
        succeeded = m_archive.ExtractEntries(requests, TargetOf(chosen, *destination)) ==
                        static_cast<int>(requests.size()) &&
                    !progress.Cancelled();
    }
    OpenFolderWhenAsked(chosen, succeeded);
}

void CDunmereUnzipView::OnFileExtractAll() {
    if (m_dialogs == nullptr) {
        return;
    }
    const view::ExtractDestination chosen = m_dialogs->ChooseExtractDestination(m_szZipPath.data());
    if (chosen.result != framework::IDOK) {
        return;
    }
    bool succeeded = false;
    {
        framework::CWaitCursor wait;
        const std::optional<platform::HostFolder> destination = OpenDestination(chosen.destination);
        if (!destination) {
            return;
        }
        const view::ExtractProgress progress(
            m_archive, framework::Tr(view::texts::kProgressExtractAll), m_progressClock);
        succeeded = m_archive.ExtractAll(TargetOf(chosen, *destination)) != 0;
    }
    OpenFolderWhenAsked(chosen, succeeded);
}

void CDunmereUnzipView::OnFileComment() {
    if (m_dialogs == nullptr) {
        return;
    }
    m_dialogs->ShowComment(m_szZipPath.data());
}

void CDunmereUnzipView::OnFileProperty() {
    if (m_dialogs == nullptr) {
        return;
    }
    m_bArchiveProperty = 0;
    framework::CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, framework::LVNI_SELECTED);
    if (row < 0) {
        return;
    }
    platform::WidePath name{};
    if (!platform::CopyBounded(
            name, std::u16string_view(list.GetItemText(row, workspace::kNameColumn)))) {
        return;
    }
    ShowProperty(name.data());
}

void CDunmereUnzipView::OnArchiveProperty() {
    if (m_dialogs == nullptr) {
        return;
    }
    m_bArchiveProperty = 1;
    ShowProperty(nullptr);
}

void CDunmereUnzipView::ShowProperty(const char16_t* name) {
    if (m_dialogs != nullptr) {
        m_dialogs->ShowProperty(m_bArchiveProperty, m_szZipPath.data(), name);
    }
}
