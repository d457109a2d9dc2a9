#pragma once

// The device settings of one test, made of environment variables set for its life.

#include <optional>
#include <string>
#include <utility>

#include "tests/support/scoped_env.h"

namespace platform_test {

// The device settings of one test: no storage cards unless given, "My Documents" at the given
// host folder, the default ANSI code page.
class IsolatedDevice {
  public:
    explicit IsolatedDevice(const std::string& myDocuments, std::string cards = "")
        : m_documents("DUNMERE_MY_DOCUMENTS", myDocuments),
          m_cards("DUNMERE_STORAGE_CARDS", std::move(cards)),
          m_codePage("DUNMERE_ACP", std::nullopt) {}

  private:
    test_support::ScopedEnv m_documents;
    test_support::ScopedEnv m_cards;
    test_support::ScopedEnv m_codePage;
};

}  // namespace platform_test
