#pragma once

// Style combinations the program's dialog templates share.

#include <cstdint>

#include "framework/dialog_template.h"
#include "framework/wnd.h"

namespace shell::resources {

using namespace framework;

// A pop-up window with a caption, a close box and a modal frame, in its own font.
inline constexpr std::uint32_t kModalDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// Headings and rules above a dialog's fields.
inline constexpr std::uint32_t kHeadingStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
// Plain labels and value fields.
inline constexpr std::uint32_t kLabelStyle = WS_CHILD | WS_VISIBLE | SS_LEFT;
// A read-only text box that scrolls vertically.
inline constexpr std::uint32_t kReadOnlyTextStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
// The underscores that draw a rule under a heading.
inline constexpr const char16_t* kRule35 = u"___________________________________";
inline constexpr const char16_t* kRule49 = u"_________________________________________________";

inline DialogControl Static(std::u16string text, DialogUnitRect rect,
                            std::uint32_t style = kHeadingStyle, int id = IDC_STATIC) {
    DialogControl control;
    control.id = id;
    control.kind = ControlKind::StaticText;
    control.text = std::move(text);
    control.rect = rect;
    control.style = style;
    return control;
}

inline DialogControl Control(int id, ControlKind kind, std::u16string text, DialogUnitRect rect,
                             std::uint32_t style) {
    DialogControl control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    control.rect = rect;
    control.style = style;
    return control;
}

}  // namespace shell::resources
