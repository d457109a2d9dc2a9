#pragma once

// The password of one open archive: asked once through the installed provider and kept only in
// memory, for as long as the archive stays open. Forgetting it, or destroying the holder,
// overwrites the bytes first.

#include <optional>
#include <string>
#include <vector>

#include "archive/password_provider.h"

namespace archive {

class ArchivePasswords {
  public:
    ArchivePasswords() = default;
    ~ArchivePasswords();
    ArchivePasswords(const ArchivePasswords&) = delete;
    ArchivePasswords& operator=(const ArchivePasswords&) = delete;

    // Null: no provider, so encrypted entries are refused.
    void SetProvider(PasswordProvider* provider) { m_provider = provider; }
    bool CanAsk() const { return m_provider != nullptr; }

    // The password that opened an entry of this archive, or that its check byte took over data
    // that was damaged, if one did.
    const std::optional<std::string>& Known() const { return m_known; }
    // Asks the provider (which must be there); nothing when the person declined.
    std::optional<std::vector<std::string>> Ask(const ShownName& entry, bool afterWrong);
    // Keeps `password` as the archive's, in place of the one known before.
    void Remember(const std::string& password);
    void Forget();

  private:
    PasswordProvider* m_provider = nullptr;
    std::optional<std::string> m_known;
};

}  // namespace archive
