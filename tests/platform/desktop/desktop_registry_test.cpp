/*
 * Reads values through the registry calls from a small REGEDIT4 text file instead of a real
 * registry. The fixture writes HKLM.reg into a temporary folder and points DUNMERE_REGISTRY_DIR at
 * it, which has to happen before a test opens a key. The tests then go from a root or an opened
 * key to a value and check both the returned code and what was written to the caller's variables.
 */
#include "platform/desktop/desktop_registry.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace desktop_test {
namespace {

using namespace platform::desktop;

class DesktopRegistryTest : public testing::Test {
  protected:
    // The unnamed ofstream is destroyed at the end of its statement, so the file is flushed and
    // closed before a test body runs. In the text, @ is the key's default value and dword takes
    // hexadecimal digits.
    DesktopRegistryTest() {
        m_env.Set("DUNMERE_REGISTRY_DIR", m_dir.Path().string());
        std::ofstream(m_dir / "HKLM.reg")
            << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n\"Top\"=\"root value\"\n\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\App]\n@=\"/opt/app\"\n"
               "\"Count\"=dword:00000003\n";
    }

    test_support::TempDir m_dir;
    // Declared after m_dir, so it is destroyed first, while the folder object still exists.
    test_support::ScopedEnv m_env;
};

TEST_F(DesktopRegistryTest, ReadsTheDefaultValueOfAnOpenKey) {
    HKEY key = nullptr;
    // The path differs from the file in letter case, so this also checks that key names match
    // without regard to case.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\VENDOR\\app", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // Reached once the ASSERT has passed, since a failed ASSERT returns from the test, so owner
    // gets a handle that was really opened.
    UniqueHkey owner(key);
    std::array<char, 260> path{};
    DWORD type = REG_NONE;
    DWORD size = path.size();
    EXPECT_EQ(
        RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path.data()), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // The size counts the terminating NUL: 8 characters of /opt/app plus 1.
    EXPECT_EQ(size, 9u);
    EXPECT_STREQ(path.data(), "/opt/app");
}

TEST_F(DesktopRegistryTest, OpensKeysBelowAnOpenKey) {
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &software), ERROR_SUCCESS);
    UniqueHkey softwareOwner(software);
    HKEY app = nullptr;
    ASSERT_EQ(RegOpenKeyExA(software, "Vendor\\App", 0, KEY_READ, &app), ERROR_SUCCESS);
    UniqueHkey appOwner(app);
    DWORD count = 0;
    DWORD size = sizeof count;
    // "count" finds the value stored as "Count", and a null type pointer is accepted when the
    // caller has no use for the type.
    EXPECT_EQ(
        RegQueryValueExA(app, "count", nullptr, nullptr, reinterpret_cast<BYTE*>(&count), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(count, 3u);
}

TEST_F(DesktopRegistryTest, TheRootsAreReadDirectly) {
    std::array<char, 16> text{};
    DWORD size = text.size();
    EXPECT_EQ(RegQueryValueExA(HKEY_LOCAL_MACHINE, "Top", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(text.data()), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text.data(), "root value");
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    // Still open after the close.
    EXPECT_EQ(RegQueryValueExA(HKEY_LOCAL_MACHINE, "Top", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
}

TEST_F(DesktopRegistryTest, AValueTooLongForTheBufferIsNotRead) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendor\\App", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    UniqueHkey owner(key);
    // One byte short: the text needs 9 bytes with its NUL and the buffer holds 8. The call reports
    // the 9 bytes needed and leaves the zeroed buffer untouched, so no cut-off text is seen. The
    // empty name here means the default value, as a null name does.
    std::array<char, 8> path{};
    DWORD size = path.size();
    EXPECT_EQ(
        RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<BYTE*>(path.data()), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(path[0], '\0');
}

TEST_F(DesktopRegistryTest, MisuseAndMissingKeysAreRefused) {
    // Starts out non-null so that the later check proves a failed open overwrites it with null.
    HKEY key = HKEY_CURRENT_USER;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Vendor", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 1, KEY_READ, &key),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(nullptr, "SOFTWARE", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    // The value is zero, but it is the non-null pointer passed as the reserved argument that gets
    // refused.
    DWORD reserved = 0;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(HKEY_LOCAL_MACHINE, "Top", &reserved, nullptr, nullptr, &size),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(HKEY_LOCAL_MACHINE, "Missing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace desktop_test
