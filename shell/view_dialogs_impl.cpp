/*
 * Turns each request of the view into one modal dialog and returns when it ends; only the extract
 * dialog hands anything back, its result and choices copied out before it is destroyed.
 */
#include "shell/view_dialogs_impl.h"

#include "framework/command_ids.h"
#include "shell/dialogs/comment_dlg.h"
#include "shell/dialogs/extract_to_dlg.h"
#include "shell/dialogs/property_dlg.h"
#include "shell/dialogs/view_file_dlg.h"

namespace shell {

void ViewDialogsImpl::ViewFile(const char16_t* filePath,
                               std::unique_ptr<framework::ProgressWindow> progress) {
    CViewFileDlg dialog(filePath);
    // Ownership moves to the dialog before DoModal, which blocks until the dialog ends.
    dialog.KeepUntilTextShows(std::move(progress));
    dialog.DoModal();
}

view::ExtractDestination ViewDialogsImpl::ChooseExtractDestination(const char16_t* archivePath) {
    CExtractToDlg dialog(nullptr, archivePath != nullptr ? archivePath : u"");
    view::ExtractDestination chosen;
    // Stored whatever the ending, so the caller can tell a cancelled dialog from a confirmed one.
    chosen.result = dialog.DoModal();
    // The dialog composes its destination only on OK; any other end leaves it empty.
    if (chosen.result == framework::IDOK) {
        chosen.destination = dialog.GetDestination();
        chosen.keepFolders = dialog.GetKeepFolders();
        chosen.openFolderWhenDone = dialog.GetOpenFolderWhenDone();
    }
    return chosen;
}

void ViewDialogsImpl::ShowComment(const char16_t* archivePath) {
    CCommentDlg dialog(archivePath);
    dialog.DoModal();
}

void ViewDialogsImpl::ShowProperty(std::int32_t mode, const char16_t* archivePath,
                                   const char16_t* entryName) {
    // The mode and both pointers go on unchecked, without the null fallback of
    // ChooseExtractDestination.
    CPropertyDlg dialog(mode, archivePath, entryName);
    dialog.DoModal();
}

}  // namespace shell
