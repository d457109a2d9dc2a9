#pragma once

// What the end of a Test says: "No errors found in N files.", or "Damaged files: N of M"
// followed by the first ten damaged names, one a line.

#include <string>

#include "archive/test_entries.h"

namespace view {

// The text for `report`; `damaged` says whether it is the damaged-files one.
std::u16string TestReportText(const archive::TestReport& report, bool& damaged);

}  // namespace view
