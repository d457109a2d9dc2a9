/*
 * Works out the host path of a hive's file and returns it as a plain string; no folder is looked
 * for or created here. HiveFilePath takes the override folder first, and otherwise goes through
 * ConfigFolder, and from there HomeFolder, for the current user only.
 */
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/settings.h"

namespace platform::registry {
namespace {

std::string HomeFolder() {
    if (const auto home = Setting("HOME"); home && !home->empty()) {
        return *home;
    }
    // Without $HOME the password database still knows the folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, and the buffer then gets 16384 bytes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A result of 0 with a null `found` means that the user has no entry, so both are tested.
    // pw_dir points into `buffer` and has to be copied into the returned string before the buffer
    // goes.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

std::string ConfigFolder() {
    // Only an absolute $XDG_CONFIG_HOME counts; a relative one is to be ignored.
    if (const auto config = Setting("XDG_CONFIG_HOME"); config && config->starts_with('/')) {
        return *config;
    }
    const std::string home = HomeFolder();
    return (home.ends_with('/') ? home : home + "/") + ".config";
}

}  // namespace

std::string HiveFilePath(Hive hive) {
    const char* fileName = hive == Hive::CurrentUser ? "HKCU.reg" : "HKLM.reg";
    if (const auto folder = Setting("DUNMERE_REGISTRY_DIR"); folder && !folder->empty()) {
        return (folder->ends_with('/') ? *folder : *folder + "/") + fileName;
    }
    if (hive == Hive::CurrentUser) {
        return ConfigFolder() + "/dunmere-unzip/" + fileName;
    }
    return std::string("/etc/dunmere-unzip/") + fileName;
}

}  // namespace platform::registry
