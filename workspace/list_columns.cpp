#include "workspace/list_columns.h"

#include <algorithm>
#include <array>

#include "platform/bounded_string.h"
#include "workspace/listing.h"
#include "workspace/natural_order.h"
#include "workspace/size_text.h"

namespace workspace {
namespace {

// The string resources of the headings: "Name", "Time" and "Size".
constexpr std::uint32_t kNameHeading = 57666;
constexpr std::uint32_t kTimeHeading = 57667;
constexpr std::uint32_t kSizeHeading = 57668;

// A date key (YYYYMMDD) takes 27 bits at most, which leaves the size 37: 128 GiB, beyond which
// sizes order as equal.
constexpr unsigned kSizeBits = 37;
constexpr std::uint64_t kSizeMask = (std::uint64_t{1} << kSizeBits) - 1;

std::uint32_t DateKey(const SortedRow& row) {
    return static_cast<std::uint32_t>(row.data >> kSizeBits);
}

std::uint64_t Size(const SortedRow& row) {
    return row.data & kSizeMask;
}

int CompareNumbers(std::uint64_t a, std::uint64_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::u16string_view NameText(const ListRow& row, CellBuffer& /*buffer*/) {
    return platform::BoundedView(row.name);
}

std::u16string_view DateText(const ListRow& row, CellBuffer& /*buffer*/) {
    return platform::BoundedView(row.date);
}

std::u16string_view SizeText(const ListRow& row, CellBuffer& buffer) {
    static_assert(std::tuple_size_v<CellBuffer> >= kSizeTextChars);
    buffer.fill(u'\0');
    FormatSize(buffer.data(), row.size);
    return platform::BoundedView(buffer);
}

// Rows equal by a column keep the order of their names.
int ByName(const SortedRow& a, const SortedRow& b) {
    return CompareNatural(a.name, b.name);
}

int ByDate(const SortedRow& a, const SortedRow& b) {
    const int order = CompareNumbers(DateKey(a), DateKey(b));
    return order != 0 ? order : ByName(a, b);
}

int BySize(const SortedRow& a, const SortedRow& b) {
    const int order = CompareNumbers(Size(a), Size(b));
    return order != 0 ? order : ByName(a, b);
}

}  // namespace

std::uint64_t ItemData(const ListRow& row) {
    return (static_cast<std::uint64_t>(row.dateKey) << kSizeBits) | std::min(row.size, kSizeMask);
}

const std::array<ListColumn, 3>& ListColumns() {
    static const std::array<ListColumn, 3> columns{{
        {kNameHeading, true, NameColumnWidth(0), NameText, ByName},
        {kTimeHeading, false, kTimeColumnWidth, DateText, ByDate},
        {kSizeHeading, false, kSizeColumnWidth, SizeText, BySize},
    }};
    return columns;
}

}  // namespace workspace
