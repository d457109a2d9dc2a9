#pragma once

// A test whose hives live in a fresh folder of its own (DUNMERE_REGISTRY_DIR).

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace registry_test {

class RegistryFolderTest : public testing::Test {
  protected:
    RegistryFolderTest() { m_env.Set("DUNMERE_REGISTRY_DIR", m_dir.Path().string()); }

    std::filesystem::path HivePath(std::string_view fileName = "HKCU.reg") const {
        return m_dir / fileName;
    }
    void WriteHive(std::string_view text, std::string_view fileName = "HKCU.reg") const;
    std::string ReadHive(std::string_view fileName = "HKCU.reg") const;
    // The names of everything in the folder.
    std::set<std::string> FolderNames() const;

    test_support::TempDir m_dir;
    test_support::ScopedEnv m_env;
};

}  // namespace registry_test
