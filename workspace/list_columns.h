#pragma once

// The columns of the archive list, one row of a table each: its heading (a string resource),
// its width rule, the text of its cell for a row, and the order of rows by it. The view makes
// its columns and cells from this table and sorts by it; the driver prints the list through it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "workspace/list_row.h"

namespace workspace {

using CellBuffer = std::array<char16_t, 32>;

// What the list keeps of a row for ordering it: its name and the number ItemData packs.
struct SortedRow {
    std::u16string_view name;
    std::uint64_t data = 0;
};

// The number the list keeps beside a row's texts: the date key and the size.
std::uint64_t ItemData(const ListRow& row);

struct ListColumn {
    std::uint32_t headingId;
    // A column that fills the rest takes whatever width the other columns leave, and at least
    // `width`; the others start at `width` and keep what the user gives them.
    bool fillsTheRest;
    int width;
    // The cell's text, in `row` itself or written into `buffer`; valid while both live.
    std::u16string_view (*cellText)(const ListRow& row, CellBuffer& buffer);
    // Negative, zero or positive as `a` comes before, with or after `b` in ascending order.
    int (*compare)(const SortedRow& a, const SortedRow& b);
};

// Name (natural order of the names, letter case folded), Time (by date) and Size (by bytes).
const std::array<ListColumn, 3>& ListColumns();

}  // namespace workspace
