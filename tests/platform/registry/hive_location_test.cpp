/*
 * Checks which files the two registry hives live in under different environment settings. Each row
 * passes on three variables, then asks for both paths. A registry folder decides both of them;
 * without one, the config home or else the home folder places the user's hive, and the machine's
 * stays under /etc.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/registry/registry.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"

namespace registry_test {
namespace {

using platform::registry::Hive;
using platform::registry::HiveFilePath;

struct LocationRow {
    const char* name;
    std::optional<std::string> registryDir;
    std::optional<std::string> configHome;
    std::optional<std::string> home;
    std::string user;     // HKEY_CURRENT_USER's file
    std::string machine;  // HKEY_LOCAL_MACHINE's file
};

// Rows print as their names, so CTest lists readable cases.
using test_support::PrintTo;

class HiveLocationTest : public testing::TestWithParam<LocationRow> {};

TEST_P(HiveLocationTest, FindsTheFiles) {
    const LocationRow& row = GetParam();
    // Every row passes on all three variables, even those it has no value for, so a setting of the
    // surrounding session does not decide the result.
    test_support::ScopedEnv env;
    env.Set("DUNMERE_REGISTRY_DIR", row.registryDir);
    env.Set("XDG_CONFIG_HOME", row.configHome);
    env.Set("HOME", row.home);
    EXPECT_EQ(HiveFilePath(Hive::CurrentUser), row.user);
    EXPECT_EQ(HiveFilePath(Hive::LocalMachine), row.machine);
}

// An empty variable counts as not set, and so does a relative config home: "cfg" falls back to
// "/home/u/.config". A folder given with a trailing slash must not lead to a doubled one, as
// "/tmp/reg/" shows by giving "/tmp/reg/HKCU.reg".
INSTANTIATE_TEST_SUITE_P(
    Settings, HiveLocationTest,
    testing::Values(
        LocationRow{"HomeOnly", std::nullopt, std::nullopt, "/home/u",
                    "/home/u/.config/dunmere-unzip/HKCU.reg", "/etc/dunmere-unzip/HKLM.reg"},
        LocationRow{"ConfigHome", std::nullopt, "/cfg", "/home/u", "/cfg/dunmere-unzip/HKCU.reg",
                    "/etc/dunmere-unzip/HKLM.reg"},
        LocationRow{"RelativeConfigHomeIsIgnored", std::nullopt, "cfg", "/home/u",
                    "/home/u/.config/dunmere-unzip/HKCU.reg", "/etc/dunmere-unzip/HKLM.reg"},
        LocationRow{"EmptyConfigHomeIsIgnored", std::nullopt, "", "/home/u/",
                    "/home/u/.config/dunmere-unzip/HKCU.reg", "/etc/dunmere-unzip/HKLM.reg"},
        LocationRow{"RegistryFolderHoldsBoth", "/tmp/reg", "/cfg", "/home/u", "/tmp/reg/HKCU.reg",
                    "/tmp/reg/HKLM.reg"},
        LocationRow{"RegistryFolderWithSlash", "/tmp/reg/", std::nullopt, "/home/u",
                    "/tmp/reg/HKCU.reg", "/tmp/reg/HKLM.reg"},
        LocationRow{"EmptyRegistryFolderIsIgnored", "", "/cfg", "/home/u",
                    "/cfg/dunmere-unzip/HKCU.reg", "/etc/dunmere-unzip/HKLM.reg"}),
    test_support::RowName());

}  // namespace
}  // namespace registry_test
