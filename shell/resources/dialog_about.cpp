/*
 * Builds the About box's template as plain data and returns a fresh one on each call. An icon
 * stands at the left, with two text blocks beside it; the first ends at 6 + 22 = 28, so the
 * second, at 32, clears it.
 */
#include "shell/resources/dialog_styles.h"
#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

DialogTemplate AboutDialog() {
    DialogTemplate dialog;
    dialog.title = u"About Dunmere Unzip";
    dialog.rect = {0, 0, 182, 170};
    dialog.fontName = u"System";
    dialog.fontSize = 8;
    dialog.style = kModalDialogStyle;
    // No buttons of its own: the box closes through the OK button in its caption.
    dialog.exStyle = WS_EX_CAPTIONOKBTN;

    DialogControl icon = Control(IDC_STATIC, ControlKind::Icon, u"", {6, 8, 20, 20},
                                 WS_CHILD | WS_VISIBLE | SS_ICON);
    // Set before the list below copies icon; a later change would not reach the template.
    icon.iconId = ids::IDR_MAINFRAME;
    dialog.controls = {
        icon,
        Static(u"Dunmere's Unzip\nEnglish Version v1.0(.101)", {32, 6, 108, 22},
               WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX | SS_LEFT),
        Static(u"Free ZIP archive reader\nThe Dunmere Unzip project", {32, 32, 108, 30},
               WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT),
    };
    return dialog;
}

}  // namespace shell::resources
