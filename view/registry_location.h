#pragma once

// Where the recent archives live in the registry. The application gives the framework the key
// word and profile name, and the framework keeps its list under the key below; the view reads
// the same key for its own slots, so the two must name one place.

#include <string_view>

namespace view {

inline constexpr std::u16string_view kRegistryKeyWord = u"Dunmere";
inline constexpr std::u16string_view kProfileName = u"Unzip";
inline constexpr std::u16string_view kRecentFileListKey =
    u"Software\\Dunmere\\Unzip\\Recent File List";
inline constexpr int kRecentFileCount = 4;

}  // namespace view
