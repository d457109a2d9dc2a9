#include "shell/password_forms.h"

#include <algorithm>

#include "encoding/code_page_converter.h"
#include "platform/settings.h"
#include "platform/wipe_secret.h"

namespace shell {
namespace {

// No code page takes more than four bytes for one UTF-16 unit.
constexpr std::size_t kMaxBytesPerUnit = 4;

std::string PasswordBytes(const std::u16string& typed, std::int32_t codePage) {
    std::string bytes(typed.size() * kMaxBytesPerUnit + 1, '\0');
    const std::int32_t written = encoding::WideToBytes(
        bytes.data(), typed.c_str(), static_cast<std::int32_t>(bytes.size()), codePage);
    // The count includes the terminator; anything past it is not the password's.
    const std::size_t length = bytes.find('\0');
    bytes.resize(written > 0 && length != std::string::npos ? length : 0);
    return bytes;
}

}  // namespace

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

}  // namespace shell
