#pragma once

// The program's password provider: the Password dialog, run modally with no parent. The entry's
// name is shown through the name code page, and what was typed becomes that code page's bytes,
// as desktop archivers write a password.

#include "archive/password_provider.h"

namespace shell {

class PasswordDialogProvider final : public archive::PasswordProvider {
  public:
    std::optional<std::string> AskPassword(std::string_view entryName, bool afterWrong) override;
};

}  // namespace shell
