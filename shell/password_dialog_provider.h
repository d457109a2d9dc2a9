#pragma once

// The program's password provider: the Password dialog, run modally with no parent. The entry's
// name is shown as its row shows it, and what was typed becomes that code page's bytes,
// as desktop archivers write a password, followed by its GBK, Big5 and UTF-8 bytes for the
// archives whose names do not tell.

#include "archive/password_provider.h"

namespace shell {

class PasswordDialogProvider final : public archive::PasswordProvider {
  public:
    std::optional<std::vector<std::string>> AskPassword(const archive::ShownName& entry,
                                                        bool afterWrong) override;
};

}  // namespace shell
