/*
 * Picks the host directory used as the documents folder. Sources are tried in falling priority:
 * the program's own setting, the XDG documents setting, the user-dirs.dirs file in the
 * configuration directory, then Documents under the home directory. The first usable one wins, and
 * its path is normalised before it is returned.
 */
#include <fstream>
#include <optional>
#include <string>

#include "platform/device_path.h"
#include "platform/path_components.h"
#include "platform/settings.h"
#include "platform/user_account.h"

namespace platform {
namespace {

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a shell assignment whose value is
// double-quoted, may start with $HOME and may hold backslash escapes. Only an absolute result
// counts, as the XDG rules require.
std::optional<std::string> DocumentsFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> result;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view rest(line);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
            rest.remove_prefix(1);
        }
        // The key must come first after any blanks, so commented-out lines and other keys are
        // skipped.
        if (!rest.starts_with(kKey)) {
            continue;
        }
        rest.remove_prefix(kKey.size());
        std::string value;
        if (!rest.empty() && rest.front() == '"') {
            rest.remove_prefix(1);
            bool closed = false;
            while (!rest.empty()) {
                const char c = rest.front();
                rest.remove_prefix(1);
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken literally, so \" adds a quote to the
                // value instead of ending it.
                if (c == '\\' && !rest.empty()) {
                    value.push_back(rest.front());
                    rest.remove_prefix(1);
                    continue;
                }
                value.push_back(c);
            }
            if (!closed) {
                // A value with no closing quote is dropped whole; a result from an earlier line
                // stays.
                continue;
            }
        } else {
            value.assign(rest);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
                value.pop_back();
            }
        }
        // $HOME counts only as a whole path component. With home /home/u, "$HOME/Docs" becomes
        // "/home/u/Docs", while "$HOMEWORK" stays as it is and fails the absolute path test below.
        if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
            value = home + value.substr(5);
        }
        if (!value.empty() && value.front() == '/') {
            result = value;  // the last assignment wins, as in the shell
        }
    }
    return result;
}

}  // namespace

std::string MyDocumentsHostPath() {
    if (auto configured = Setting("DUNMERE_MY_DOCUMENTS"); configured && !configured->empty()) {
        return NormalizedHostPath(*configured);
    }
    // A relative path here is ignored and the search goes on, whereas the setting above is taken
    // in any non-empty form.
    if (auto xdg = Setting("XDG_DOCUMENTS_DIR"); xdg && !xdg->empty() && xdg->front() == '/') {
        return NormalizedHostPath(*xdg);
    }
    const std::string home = HomeDirectory();
    std::string configHome;
    if (auto xdgConfig = Setting("XDG_CONFIG_HOME");
        xdgConfig && !xdgConfig->empty() && xdgConfig->front() == '/') {
        configHome = *xdgConfig;
    } else {
        configHome = JoinHostPath(home, ".config");
    }
    // A missing file and one without a usable assignment both give nullopt and lead to the default
    // below.
    if (auto fromFile = DocumentsFromUserDirs(JoinHostPath(configHome, "user-dirs.dirs"), home)) {
        return NormalizedHostPath(*fromFile);
    }
    return NormalizedHostPath(JoinHostPath(home, "Documents"));
}

}  // namespace platform
