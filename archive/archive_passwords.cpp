/*
 * Keeps at most one password for an archive and wipes the old bytes before they are replaced or
 * dropped.
 */
#include "archive/archive_passwords.h"

#include "platform/wipe_secret.h"

namespace archive {

ArchivePasswords::~ArchivePasswords() {
    Forget();
}

std::optional<std::vector<std::string>> ArchivePasswords::Ask(const ShownName& entry,
                                                              bool afterWrong) {
    return m_provider != nullptr ? m_provider->AskPassword(entry, afterWrong) : std::nullopt;
}

void ArchivePasswords::Remember(const std::string& password) {
    // This return also covers a caller passing Known() itself, which Forget would wipe before the
    // copy.
    if (m_known && *m_known == password) {
        return;
    }
    Forget();
    m_known = password;
}

void ArchivePasswords::Forget() {
    if (m_known) {
        platform::WipeSecret(*m_known);
        m_known.reset();
    }
}

}  // namespace archive
