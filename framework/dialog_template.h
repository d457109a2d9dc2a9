#pragma once

// A dialog template as a resource script holds it. Positions and sizes are dialog units: a
// quarter of the dialog font's average character width horizontally, an eighth of its height
// vertically.

#include <cstdint>
#include <string>
#include <vector>

namespace framework {

// The identifier of controls that have none (headings, rules, icons).
inline constexpr int IDC_STATIC = 65535;

// Dialog and control styles that templates state.
inline constexpr std::uint32_t DS_SETFONT = 0x40;
inline constexpr std::uint32_t DS_MODALFRAME = 0x80;
inline constexpr std::uint32_t WS_EX_CAPTIONOKBTN = 0x80000000;  // an OK button in the caption
inline constexpr std::uint32_t SS_LEFT = 0x0;
inline constexpr std::uint32_t SS_ICON = 0x3;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0xC;
inline constexpr std::uint32_t SS_NOPREFIX = 0x80;
inline constexpr std::uint32_t ES_MULTILINE = 0x4;
inline constexpr std::uint32_t ES_PASSWORD = 0x20;  // the edit shows a mask, not the text
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x40;
inline constexpr std::uint32_t ES_READONLY = 0x800;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3;
inline constexpr std::uint32_t CBS_SORT = 0x100;
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x1;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x3;

enum class ControlKind {
    StaticText,
    Edit,
    MultiLineReadOnlyEdit,
    ComboDropDownList,
    PushButton,
    DefaultPushButton,
    Icon,
    CheckBox,
};

// x, y, width, height in dialog units.
struct DialogUnitRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct DialogControl {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::StaticText;
    std::u16string text;
    DialogUnitRect rect;
    std::uint32_t style = 0;
    // Icon controls: the icon resource shown.
    std::uint32_t iconId = 0;
    // Combo boxes: items the template's initial data adds when the dialog is created, in the
    // ordinary way (sorted when the control has the sorted style).
    std::vector<std::u16string> initialItems;
};

struct DialogTemplate {
    std::u16string title;
    DialogUnitRect rect;
    std::u16string fontName;
    int fontSize = 8;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::vector<DialogControl> controls;
};

}  // namespace framework
