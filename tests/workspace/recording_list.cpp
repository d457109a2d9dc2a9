/*
 * Turns each row the listing inserts into plain strings a test can compare, placed by name
 * whatever position was requested.
 */
#include "recording_list.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "platform/bounded_string.h"
#include "platform/text_utf.h"
#include "workspace/size_text.h"

namespace workspace_test {

void PrintTo(const ShownRow& row, std::ostream* os) {
    *os << platform::Utf16ToUtf8(row.name) << ' ' << platform::Utf16ToUtf8(row.time) << ' '
        << platform::Utf16ToUtf8(row.size);
}

int RecordingList::InsertRow(workspace::ListRow row, int n) {
    requestedPositions.push_back(n);
    std::array<char16_t, workspace::kSizeTextChars> sizeText{};
    workspace::FormatSize(sizeText.data(), row.size);
    ShownRow shown{std::u16string(platform::BoundedView(row.name)),
                   std::u16string(platform::BoundedView(row.date)),
                   std::u16string(platform::BoundedView(sizeText)), row.size};
    // Equal names stay in call order, since upper_bound lands after them. Names compare by
    // char16_t value, so "B.txt" sorts before "a.txt".
    const auto at =
        std::upper_bound(rows.begin(), rows.end(), shown,
                         [](const ShownRow& a, const ShownRow& b) { return a.name < b.name; });
    rows.insert(at, shown);
    // The result is 1 for every row, not the index it landed at.
    return 1;
}

}  // namespace workspace_test
