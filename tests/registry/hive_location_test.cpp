/*
 * Checks where the two hive files are looked for, given three environment variables. Each row sets
 * all three and states the path expected for the user's hive and for the machine's.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/registry/registry.h"
#include "tests/registry/scoped_env.h"

namespace registry_test {
namespace {

using platform::registry::Hive;
using platform::registry::HiveFilePath;

struct LocationRow {
    const char* name;
    // No value and an empty string are separate cases, and both appear in the table.
    std::optional<std::string> registryDir;
    std::optional<std::string> configHome;
    std::optional<std::string> home;
    std::string user;     // HKEY_CURRENT_USER's file
    std::string machine;  // HKEY_LOCAL_MACHINE's file
};

// Rows print as their names, so CTest lists readable cases.
void PrintTo(const LocationRow& row, std::ostream* out) {
    *out << row.name;
}

class HiveLocationTest : public testing::TestWithParam<LocationRow> {};

TEST_P(HiveLocationTest, FindsTheFiles) {
    const LocationRow& row = GetParam();
    // All three variables are set for every row, so the settings of whoever runs the tests cannot
    // change the result. `env` must live until both paths have been asked for.
    ScopedEnv env;
    env.Set("DUNMERE_REGISTRY_DIR", row.registryDir);
    env.Set("XDG_CONFIG_HOME", row.configHome);
    env.Set("HOME", row.home);
    EXPECT_EQ(HiveFilePath(Hive::CurrentUser), row.user);
    EXPECT_EQ(HiveFilePath(Hive::LocalMachine), row.machine);
}

// The registry folder comes first and holds both files. Without it the user's file goes below the
// config home if that is an absolute path, else below ".config" in HOME: "cfg" is ignored and
// gives /home/u/.config. The machine's file then stays in /etc, whatever the other two variables
// say. An empty value counts as unset, and a folder may end in a slash.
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
    [](const testing::TestParamInfo<LocationRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace registry_test
