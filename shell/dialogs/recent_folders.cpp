/*
 * Keeps a short list of folders, most recent first, in numbered registry values. Saving reads the
 * stored list back, reorders it in memory and writes the values anew, so nothing is held between
 * calls except in the registry.
 */
#include "shell/dialogs/recent_folders.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/bounded_string.h"
#include "platform/registry/registry.h"

namespace shell {
namespace {

// Index 0 gives "Folder1"; a single digit is appended, so the index must stay below 9.
std::u16string ValueName(std::size_t index) {
    std::u16string name = u"Folder";
    name += static_cast<char16_t>(u'1' + index);
    return name;
}

}  // namespace

std::vector<std::u16string> LoadRecentFolders() {
    using platform::registry::Hive;
    std::vector<std::u16string> folders;
    const auto key = platform::registry::Key::Open(Hive::CurrentUser, kRecentFoldersKey);
    if (!key) {
        return folders;
    }
    for (std::size_t i = 0; i < kRecentFolderCount; ++i) {
        platform::WidePath value{};
        std::uint32_t type = 0;
        auto size = static_cast<std::uint32_t>(sizeof(value));
        if (key->QueryValueW(ValueName(i), &type, value.data(), &size) !=
                platform::registry::kErrorSuccess ||
            type != platform::registry::kRegSz) {
            continue;
        }
        // Stored text that fills the buffer may lack a terminator, so the last unit is given up
        // for one.
        value.back() = u'\0';
        const std::u16string folder(platform::BoundedView(value));
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    return folders;
}

bool RememberRecentFolder(std::u16string_view folder) {
    std::vector<std::u16string> folders = LoadRecentFolders();
    // Removing before inserting moves a folder chosen again: A, B, C with C chosen becomes C, A,
    // B.
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
    folders.insert(folders.begin(), std::u16string(folder));
    // The minimum keeps a shorter list from being padded with empty names.
    folders.resize(std::min(folders.size(), kRecentFolderCount));
    std::vector<std::pair<std::u16string, std::u16string>> values;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        values.emplace_back(ValueName(i), folders[i]);
    }
    return platform::registry::SetStringValues(platform::registry::Hive::CurrentUser,
                                               kRecentFoldersKey, values);
}

}  // namespace shell
