#pragma once

// Where a scripted tap-and-hold lands on the list: on a row's label, on the row outside its
// label, or on the empty space below the rows. Points are in the list's client coordinates and
// are checked with the list's own hit test, so a point is never one the list reads otherwise.

#include <optional>
#include <string>
#include <string_view>

#include "driver/core/command_table.h"
#include "driver/core/script_reader.h"
#include "framework/geometry.h"
#include "framework/list_ctrl.h"

namespace driver {

enum class TapHoldSpot { Label, RowOutsideLabel, EmptySpace };

struct TapHoldTarget {
    TapHoldSpot spot = TapHoldSpot::EmptySpace;
    std::u16string rowName;  // empty for EmptySpace
};

// The argument of "tap-hold NAME", "tap-hold NAME row" or "tap-hold empty". A row named
// exactly as the whole argument wins over the " row" suffix.
TapHoldTarget ParseTapHoldTarget(const framework::CListCtrl& list, std::string_view argument);

// The client point of `target`, or none with `error` saying why (no such row, no room).
std::optional<framework::Point> TapHoldPoint(const framework::CListCtrl& list,
                                             const TapHoldTarget& target, std::string& error);

// The index of the first row whose Name text is `name`, -1 when none is.
int FindRowByName(const framework::CListCtrl& list, std::u16string_view name);

// The whole "tap-hold" line on `list`: the point of its target, turned into screen coordinates,
// delivered as the list's tap-and-hold gesture. A target the list does not show fails the line.
CommandResult RunTapHoldLine(framework::CListCtrl& list, const ScriptLine& line);

// The whole "right-click NAME" line: a mouse's right click on the label of row NAME, at the
// point a tap-and-hold on that label would take.
CommandResult RunRightClickLine(framework::CListCtrl& list, const ScriptLine& line);

}  // namespace driver
