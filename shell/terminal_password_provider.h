#pragma once

// The password provider of a run without a window: the person types the password on the
// terminal, unseen. With no terminal to ask on, every question is declined, so that a script
// never waits for an answer nobody gives.

#include "archive/password_provider.h"

namespace shell {

class TerminalPasswordProvider final : public archive::PasswordProvider {
  public:
    std::optional<std::vector<std::string>> AskPassword(const archive::ShownName& entry,
                                                        bool afterWrong) override;
};

}  // namespace shell
