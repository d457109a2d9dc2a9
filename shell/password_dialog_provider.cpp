/*
 * Runs the modal Password dialog for one entry and turns what was typed into the byte strings to
 * try; ending it other than with OK gives nothing.
 */
#include "shell/password_dialog_provider.h"

#include <cstdint>

#include "encoding/code_page_converter.h"
#include "framework/command_ids.h"
#include "platform/settings.h"
#include "shell/dialogs/password_dlg.h"
#include "shell/password_forms.h"

namespace shell {

std::optional<std::vector<std::string>> PasswordDialogProvider::AskPassword(
    const archive::ShownName& entry, bool afterWrong) {
    const auto codePage = static_cast<std::int32_t>(platform::AnsiCodePage());
    CPasswordDlg dialog(encoding::NameBytesToWide(entry.bytes, entry.codePage), afterWrong);
    if (dialog.DoModal() != framework::IDOK) {
        return std::nullopt;
    }
    // PasswordForms wipes its argument through a reference, so the text needs a named variable.
    std::u16string typed = dialog.TakePassword();
    return PasswordForms(typed, codePage);
}

}  // namespace shell
