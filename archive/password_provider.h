#pragma once

// Where the archive operations get the password of an encrypted entry. The program installs
// one that asks the person; the archive layer knows nothing of how. Without one, an encrypted
// entry is refused like an entry whose data cannot be opened.

#include <optional>
#include <string>
#include <vector>

#include "archive/shown_name.h"

namespace archive {

class PasswordProvider {
  public:
    virtual ~PasswordProvider() = default;

    // The password's bytes for the entry that its row names `entry`, or nothing when the person
    // declined: one form per code page an archiver may have written it in, the likeliest first,
    // each tried before the answer counts as wrong. `afterWrong` says that the previous answer
    // for this entry was wrong. Called on the thread that runs the operation.
    virtual std::optional<std::vector<std::string>> AskPassword(const ShownName& entry,
                                                                bool afterWrong) = 0;

  protected:
    PasswordProvider() = default;
    PasswordProvider(const PasswordProvider&) = default;
    PasswordProvider& operator=(const PasswordProvider&) = default;
};

}  // namespace archive
