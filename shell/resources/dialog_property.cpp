#include "shell/resources/dialog_styles.h"
#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

DialogTemplate PropertyDialog() {
    // A long archive name stays on one line rather than wrapping into the next field.
    constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0xC;

    DialogTemplate dialog;
    dialog.title = u"属性";
    dialog.rect = {0, 0, 154, 131};
    dialog.fontName = u"System";
    dialog.fontSize = 10;
    // No buttons: the box closes from its caption or with the keyboard.
    dialog.style = kModalDialogStyle;
    dialog.controls = {
        Static(u"Property", {2, 1, 53, 10}),
        Static(kRule49, {0, 5, 148, 8}),
        Static(u"Name:", {4, 17, 23, 8}, kLabelStyle),
        Static(u"", {55, 17, 75, 10}, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP,
               ids::IDC_PROPERTY_NAME),
        Static(u"Modified:", {4, 27, 41, 8}, kLabelStyle),
        Static(u"", {55, 27, 75, 10}, kLabelStyle, ids::IDC_PROPERTY_MODIFIED),
        Static(u"Files:", {4, 46, 33, 8}, kLabelStyle),
        Static(u"", {55, 46, 75, 10}, kLabelStyle, ids::IDC_PROPERTY_FILES),
        Static(u"Packed size:", {4, 56, 42, 8}, kLabelStyle),
        Static(u"", {55, 56, 75, 10}, kLabelStyle, ids::IDC_PROPERTY_PACKED),
        Static(u"File size:", {4, 66, 30, 8}, kLabelStyle),
        Static(u"", {55, 66, 75, 10}, kLabelStyle, ids::IDC_PROPERTY_UNPACKED),
        Static(u"Ratio:", {4, 76, 40, 9}, kLabelStyle),
        Static(u"", {55, 76, 75, 10}, kLabelStyle, ids::IDC_PROPERTY_RATIO),
    };
    return dialog;
}

}  // namespace shell::resources
