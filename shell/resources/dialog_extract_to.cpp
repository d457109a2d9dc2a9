#include "shell/resources/dialog_styles.h"
#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

DialogTemplate ExtractToDialog() {
    constexpr std::uint32_t kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    constexpr std::uint32_t kCheckBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr std::uint32_t kFolderList =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT;

    DialogTemplate dialog;
    dialog.title = u"Save";
    dialog.rect = {0, 0, 143, 131};
    dialog.fontName = u"System";
    dialog.fontSize = 10;
    dialog.style = kModalDialogStyle;

    DialogControl location = Control(ids::IDC_LOCATION, ControlKind::ComboDropDownList, u"",
                                     {40, 42, 90, 70}, kFolderList);
    // Main memory is always the first location; the dialog recognises it by this text, which
    // equals string IDS_MAIN_MEMORY.
    location.initialItems = {u"Main Memory"};
    dialog.controls = {
        Control(framework::IDOK, ControlKind::DefaultPushButton, u"OK", {50, 90, 36, 12},
                kButton | BS_DEFPUSHBUTTON),
        Control(framework::IDCANCEL, ControlKind::PushButton, u"Cancel", {94, 90, 36, 12},
                kButton | BS_PUSHBUTTON),
        Static(u"Folder:", {4, 26, 31, 10}, kLabelStyle),
        Control(ids::IDC_FOLDER, ControlKind::ComboDropDownList, u"", {40, 24, 90, 70},
                kFolderList),
        Static(u"Location:", {4, 44, 31, 10}, kLabelStyle),
        location,
        // Both off unless ticked: extraction stays flat into the folder, which stays closed. The
        // buttons sit below them, where the lists' choices end.
        Control(ids::IDC_KEEP_FOLDERS, ControlKind::CheckBox, u"Keep folders", {4, 60, 130, 10},
                kCheckBox),
        Control(ids::IDC_OPEN_FOLDER, ControlKind::CheckBox, u"Open the folder when done",
                {4, 73, 130, 10}, kCheckBox),
        Static(u"Extract to", {2, 1, 49, 9}),
        Static(kRule35, {0, 5, 152, 11}),
    };
    return dialog;
}

}  // namespace shell::resources
