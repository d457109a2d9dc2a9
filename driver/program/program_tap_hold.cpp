/*
 * Turns a script line that names a place on the list into a gesture delivered there. For a
 * tap-and-hold, the argument is first parsed into a target, then the target is resolved to a
 * client point that the list's hit test confirms, and last the point is converted to screen
 * coordinates and sent. A right click skips the parsing and aims at a label directly. When no
 * point is found the line fails before anything is sent to the list.
 */
#include "driver/program/program_tap_hold.h"

#include <algorithm>

#include "driver/core/script_arguments.h"

namespace driver {

namespace {

constexpr std::string_view kRowSuffix = " row";

bool HitsWithout(const framework::CListCtrl& list, framework::Point point, int row,
                 unsigned unwanted) {
    unsigned flags = 0;
    return list.HitTest(point, &flags) == row && (flags & unwanted) == 0;
}

}  // namespace

int FindRowByName(const framework::CListCtrl& list, std::u16string_view name) {
    const int count = list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (list.GetItemText(row, 0) == name) {
            return row;
        }
    }
    return -1;
}

TapHoldTarget ParseTapHoldTarget(const framework::CListCtrl& list, std::string_view argument) {
    // Tested before the rows are searched, so "empty" means the empty space even when a row has
    // that name.
    if (argument == "empty") {
        return {TapHoldSpot::EmptySpace, {}};
    }
    const std::u16string whole = NameText(argument);
    // The suffix counts only when no row bears the whole argument. With just a row "a.txt", the
    // argument "a.txt row" gives the row "a.txt" outside its label; if a row "a.txt row" exists
    // too, its label is the target. An argument that is nothing but the suffix stays a label name,
    // since the size must exceed the suffix's.
    if (FindRowByName(list, whole) < 0 && argument.size() > kRowSuffix.size() &&
        argument.ends_with(kRowSuffix)) {
        return {TapHoldSpot::RowOutsideLabel,
                NameText(argument.substr(0, argument.size() - kRowSuffix.size()))};
    }
    return {TapHoldSpot::Label, whole};
}

std::optional<framework::Point> TapHoldPoint(const framework::CListCtrl& list,
                                             const TapHoldTarget& target, std::string& error) {
    const framework::Rect client = list.GetClientRect();
    if (target.spot == TapHoldSpot::EmptySpace) {
        // Just below the last row, or the middle of an empty list.
        framework::Point point = client.Center();
        const int count = list.GetItemCount();
        framework::Rect last;
        if (count > 0 && list.GetItemRect(count - 1, &last, framework::LVIR_BOUNDS)) {
            // With the client's left edge at 0 and the last row ending at 60, this is (4, 62).
            point = {client.left + 4, last.bottom + 2};
        }
        // When the rows fill the list, the point falls below the client area and the target is
        // refused.
        if (!client.Contains(point) || list.HitTest(point) >= 0) {
            error = "no empty space below the rows";
            return std::nullopt;
        }
        return point;
    }

    const int row = FindRowByName(list, target.rowName);
    framework::Rect label;
    framework::Rect bounds;
    if (row < 0 || !list.GetItemRect(row, &label, framework::LVIR_LABEL) ||
        !list.GetItemRect(row, &bounds, framework::LVIR_BOUNDS)) {
        error = "no row named \"" + TranscriptText(target.rowName) + "\"";
        return std::nullopt;
    }
    // The label's middle height serves for both remaining spots, as the other columns lie on the
    // same line.
    const int y = label.top + label.Height() / 2;
    if (target.spot == TapHoldSpot::Label) {
        const framework::Point point{label.left + label.Width() / 2, y};
        unsigned flags = 0;
        // A row can exist and still be scrolled out of view, so the rectangle alone does not prove
        // that the point hits the label.
        if (list.HitTest(point, &flags) == row && (flags & framework::LVHT_ONITEMLABEL) != 0) {
            return point;
        }
        error = "the label of row \"" + TranscriptText(target.rowName) + "\" is not visible";
        return std::nullopt;
    }
    // The row outside its label: the first visible point to the right of the label, in the
    // row's other columns.
    const int right = std::min(bounds.right, client.right);
    // Steps of four pixels: a label ending at 100 and a limit of 110 try 101, 105 and 109.
    for (int x = label.right + 1; x < right; x += 4) {
        const framework::Point point{x, y};
        if (HitsWithout(list, point, row,
                        framework::LVHT_ONITEMLABEL | framework::LVHT_ONITEMICON)) {
            return point;
        }
    }
    error = "row \"" + TranscriptText(target.rowName) + "\" shows nothing beside its label";
    return std::nullopt;
}

CommandResult RunTapHoldLine(framework::CListCtrl& list, const ScriptLine& line) {
    if (!line.argument || line.argument->empty()) {
        return CommandResult::BadLine("usage: tap-hold NAME, tap-hold NAME row or tap-hold empty");
    }
    std::string error;
    const std::optional<framework::Point> client =
        TapHoldPoint(list, ParseTapHoldTarget(list, *line.argument), error);
    if (!client) {
        return CommandResult::Fail(error);
    }
    // The gesture reports its point in screen coordinates, as a real one does.
    framework::Point screen = *client;
    list.ClientToScreen(&screen);
    list.SendTapAndHold(screen);
    return CommandResult::Ok();
}

CommandResult RunRightClickLine(framework::CListCtrl& list, const ScriptLine& line) {
    if (!line.argument || line.argument->empty()) {
        return CommandResult::BadLine("usage: right-click NAME");
    }
    std::string error;
    // The whole argument is the row's name here, so "empty" and a trailing " row" have no special
    // meaning.
    const std::optional<framework::Point> client =
        TapHoldPoint(list, {TapHoldSpot::Label, WideText(*line.argument)}, error);
    if (!client) {
        return CommandResult::Fail(error);
    }
    framework::Point screen = *client;
    list.ClientToScreen(&screen);
    list.SendRightClick(screen);
    return CommandResult::Ok();
}

}  // namespace driver
