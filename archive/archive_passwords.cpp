#include "archive/archive_passwords.h"

#include <string.h>

namespace archive {

void WipeSecret(std::string& secret) {
    // The compiler may not drop this store as dead, unlike a plain fill before a free.
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

ArchivePasswords::~ArchivePasswords() {
    Forget();
}

std::optional<std::string> ArchivePasswords::Ask(std::string_view entryName, bool afterWrong) {
    return m_provider != nullptr ? m_provider->AskPassword(entryName, afterWrong) : std::nullopt;
}

void ArchivePasswords::Remember(const std::string& password) {
    if (m_known && *m_known == password) {
        return;
    }
    Forget();
    m_known = password;
}

void ArchivePasswords::Forget() {
    if (m_known) {
        WipeSecret(*m_known);
        m_known.reset();
    }
}

}  // namespace archive
