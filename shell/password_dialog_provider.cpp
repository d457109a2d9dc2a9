#include "shell/password_dialog_provider.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "encoding/code_page_converter.h"
#include "framework/command_ids.h"
#include "platform/settings.h"
#include "platform/wipe_secret.h"
#include "shell/dialogs/password_dlg.h"

namespace shell {
namespace {

// No code page takes more than four bytes for one UTF-16 unit.
constexpr std::size_t kMaxBytesPerUnit = 4;

std::string PasswordBytes(const std::u16string& typed, std::int32_t codePage) {
    std::string bytes(typed.size() * kMaxBytesPerUnit + 1, '\0');
    const std::int32_t written =
        WideToBytes(bytes.data(), typed.c_str(), static_cast<std::int32_t>(bytes.size()), codePage);
    // The count includes the terminator; anything past it is not the password's.
    const std::size_t length = bytes.find('\0');
    bytes.resize(written > 0 && length != std::string::npos ? length : 0);
    return bytes;
}

// The typed password as the names' code page writes it, then as GBK, Big5 and UTF-8 write it:
// names of plain ASCII, for one, say nothing of the code page the archiver wrote the password
// in. Each distinct form once.
std::vector<std::string> PasswordForms(std::u16string& typed, std::int32_t nameCodePage) {
    std::vector<std::string> forms;
    for (const std::int32_t codePage : {nameCodePage, std::int32_t{936}, std::int32_t{950},
                                        static_cast<std::int32_t>(platform::kUtf8CodePage)}) {
        std::string bytes = PasswordBytes(typed, codePage);
        if (std::find(forms.begin(), forms.end(), bytes) == forms.end()) {
            forms.push_back(std::move(bytes));
        } else {
            platform::WipeSecret(bytes);
        }
    }
    platform::WipeSecret(typed);
    return forms;
}

}  // namespace

std::optional<std::vector<std::string>> PasswordDialogProvider::AskPassword(
    std::string_view entryName, bool afterWrong) {
    const auto codePage = static_cast<std::int32_t>(platform::AnsiCodePage());
    CPasswordDlg dialog(NameBytesToWide(entryName, static_cast<std::uint32_t>(codePage)),
                        afterWrong);
    if (dialog.DoModal() != framework::IDOK) {
        return std::nullopt;
    }
    std::u16string typed = dialog.TakePassword();
    return PasswordForms(typed, codePage);
}

}  // namespace shell
