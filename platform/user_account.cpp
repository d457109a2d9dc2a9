/*
 * Asks the environment and the password database for the user's home folder and login name, in
 * opposite orders. PasswordField reports a failed lookup as an empty string, which sends its
 * callers on to their next source.
 */
#include "platform/user_account.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "platform/settings.h"

namespace platform {
namespace {

template <typename Field>
std::string PasswordField(Field field) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives result 0 with `found` null.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return {};
    }
    // The entry's strings lie in `buffer`, so the value is copied before that goes.
    const char* value = field(*found);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string HomeDirectory() {
    if (auto home = Setting("HOME"); home && !home->empty()) {
        return *home;
    }
    if (auto dir = PasswordField([](const passwd& p) { return p.pw_dir; }); !dir.empty()) {
        return dir;
    }
    return "/";
}

std::string UserName() {
    if (auto name = PasswordField([](const passwd& p) { return p.pw_name; }); !name.empty()) {
        return name;
    }
    return Setting("USER").value_or(std::string());
}

}  // namespace platform
