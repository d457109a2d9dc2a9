/*
 * Lays out the View box as plain data: a heading, a rule of underscores and a scrolling read-only
 * edit that starts with no text.
 */
#include "shell/resources/dialog_styles.h"
#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

DialogTemplate ViewFileDialog() {
    DialogTemplate dialog;
    dialog.title = u"View";
    dialog.rect = {0, 0, 162, 162};
    dialog.fontName = u"System";
    dialog.fontSize = 10;
    dialog.style = kModalDialogStyle;
    // The rule's top, 5, is close under the heading's, 1, so its low strokes underline the word.
    dialog.controls = {
        Control(ids::IDC_VIEW_TEXT, ControlKind::MultiLineReadOnlyEdit, u"", {4, 20, 130, 100},
                kReadOnlyTextStyle),
        Static(u"View", {2, 1, 49, 9}),
        Static(kRule35, {0, 5, 152, 11}),
    };
    return dialog;
}

}  // namespace shell::resources
