#pragma once

// The modal host that shows real windows: QMessageBox, QFileDialog, the dialog's own QDialog run
// with exec, and QMenu::exec.

#include <QString>

#include "framework/file_dialog.h"
#include "framework/modal_host.h"

namespace framework {

// A filter as Qt's file dialog writes it: the description without a pattern list of its own,
// then the patterns in parentheses ("Zip Files (*.zip)" with "*.zip" gives the same text back).
QString QtFileFilter(const FileFilter& filter);

class QtModalHost final : public ModalHost {
  public:
    int MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) override;
    std::optional<std::u16string> RunFileDialog(const FileDialogRequest& request) override;
    int RunDialog(CDialog& dialog) override;
    CommandId TrackPopupMenu(const CMenu& popup, Point screen, unsigned flags) override;
    // A QProgressDialog, application-modal, shown at once.
    std::unique_ptr<ProgressWindow> ShowProgressWindow(std::u16string_view title) override;
    // QFileDialog in folder mode, which offers a new folder.
    std::optional<std::u16string> ChooseFolder(std::u16string_view title,
                                               std::u16string_view start) override;
    // A question box with the four buttons.
    ReplaceAnswer AskReplace(std::u16string_view name, std::u16string_view text) override;
    // QDesktopServices.
    bool OpenUrl(std::string_view url) override;
};

}  // namespace framework
