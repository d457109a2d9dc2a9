#pragma once

// A list for the listing to fill: keeps its rows sorted by name as the view's list control
// does, and records the calls the listing makes.

#include <map>
#include <string>
#include <vector>

#include "workspace/listing.h"

namespace workspace_test {

struct ShownRow {
    std::u16string name;
    std::u16string time;
    std::u16string size;  // FormatSize of the row's size
    std::uint64_t rawSize = 0;

    friend bool operator==(const ShownRow&, const ShownRow&) = default;
};

// Prints a row as "name time size", so failures read well.
void PrintTo(const ShownRow& row, std::ostream* os);

class RecordingList final : public workspace::ListingSink {
  public:
    int RowCount() override { return static_cast<int>(rows.size()); }
    void DeleteAllRows() override {
        ++deleteAllCalls;
        rows.clear();
    }
    void AttachRowImages() override { ++attachCalls; }
    int InsertRow(workspace::ListRow row, int n) override;
    void SetColumnWidth(int column, int width) override { widths[column] = width; }

    std::vector<ShownRow> rows;           // in display order, sorted by name
    std::vector<int> requestedPositions;  // the n of each insertion, in call order
    std::map<int, int> widths;
    int deleteAllCalls = 0;
    int attachCalls = 0;
};

}  // namespace workspace_test
