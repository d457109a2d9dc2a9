#include "shell/password_dialog_provider.h"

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

std::u16string NameText(std::string_view nameBytes, std::int32_t codePage) {
    const std::string terminated(nameBytes);
    std::vector<char16_t> wide(terminated.size() + 1);
    BytesToWide(wide.data(), terminated.c_str(), static_cast<std::int32_t>(wide.size()), codePage);
    return std::u16string(wide.data());
}

std::string PasswordBytes(std::u16string& typed, std::int32_t codePage) {
    std::string bytes(typed.size() * kMaxBytesPerUnit + 1, '\0');
    const std::int32_t written =
        WideToBytes(bytes.data(), typed.c_str(), static_cast<std::int32_t>(bytes.size()), codePage);
    platform::WipeSecret(typed);
    // The count includes the terminator; anything past it is not the password's.
    const std::size_t length = bytes.find('\0');
    bytes.resize(written > 0 && length != std::string::npos ? length : 0);
    return bytes;
}

}  // namespace

std::optional<std::string> PasswordDialogProvider::AskPassword(std::string_view entryName,
                                                               bool afterWrong) {
    const auto codePage = static_cast<std::int32_t>(platform::AnsiCodePage());
    CPasswordDlg dialog(NameText(entryName, codePage), afterWrong);
    if (dialog.DoModal() != framework::IDOK) {
        return std::nullopt;
    }
    std::u16string typed = dialog.TakePassword();
    return PasswordBytes(typed, codePage);
}

}  // namespace shell
