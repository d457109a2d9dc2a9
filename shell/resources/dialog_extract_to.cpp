/*
 * Builds the template of the extraction target dialog: a folder list, a location list and the OK
 * and Cancel buttons. The folder list starts empty, while the location list brings one entry of
 * its own.
 */
#include "shell/resources/dialog_styles.h"
#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

DialogTemplate ExtractToDialog() {
    constexpr std::uint32_t kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // CBS_DROPDOWNLIST allows a choice from the entries but no typed text.
    constexpr std::uint32_t kFolderList =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT;

    DialogTemplate dialog;
    dialog.title = u"Save";
    dialog.rect = {0, 0, 143, 131};
    dialog.fontName = u"System";
    dialog.fontSize = 10;
    dialog.style = kModalDialogStyle;

    // A combo box's height covers its opened list as well, so 70 reaches down to 42 + 70 = 112,
    // past the buttons at 74.
    DialogControl location = Control(ids::IDC_LOCATION, ControlKind::ComboDropDownList, u"",
                                     {40, 42, 90, 70}, kFolderList);
    // Main memory is always the first location; the dialog recognises it by this text, which
    // equals string IDS_MAIN_MEMORY.
    location.initialItems = {u"Main Memory"};
    // The list copies location, so its first entry must be in place by now.
    dialog.controls = {
        Control(framework::IDOK, ControlKind::DefaultPushButton, u"OK", {50, 74, 36, 12},
                kButton | BS_DEFPUSHBUTTON),
        Control(framework::IDCANCEL, ControlKind::PushButton, u"Cancel", {94, 74, 36, 12},
                kButton | BS_PUSHBUTTON),
        Static(u"Folder:", {4, 26, 31, 10}, kLabelStyle),
        Control(ids::IDC_FOLDER, ControlKind::ComboDropDownList, u"", {40, 24, 90, 70},
                kFolderList),
        Static(u"Location:", {4, 44, 31, 10}, kLabelStyle),
        location,
        Static(u"Extract to", {2, 1, 49, 9}),
        Static(kRule35, {0, 5, 152, 11}),
    };
    return dialog;
}

}  // namespace shell::resources
