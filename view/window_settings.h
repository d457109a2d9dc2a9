#pragma once

// What the program remembers of its window between runs, in the registry under
// "Software\Dunmere\Unzip\Settings": the list's column widths ("Columns", "238,70,50") and the
// main window's place and size ("Window", the window system's own record in base64).

#include <string>
#include <string_view>
#include <vector>

namespace view {

inline constexpr std::u16string_view kSettingsSection = u"Settings";
inline constexpr std::u16string_view kColumnWidthsEntry = u"Columns";
inline constexpr std::u16string_view kWindowEntry = u"Window";

// The widths of "W,W,...", each at least 1 and at most 10000; none when any part is not such
// a number, so that a damaged value leaves the widths as they start.
std::vector<int> ParseColumnWidths(std::u16string_view text);
std::u16string ColumnWidthsText(const std::vector<int>& widths);

}  // namespace view
