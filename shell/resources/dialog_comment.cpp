/*
 * Builds the template of the comment box: a heading, the kRule35 text and a read-only multi-line
 * field. The field starts empty and is reached through IDC_COMMENT_TEXT.
 */
#include "shell/resources/dialog_styles.h"
#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

DialogTemplate CommentDialog() {
    DialogTemplate dialog;
    dialog.title = u"注解";
    dialog.rect = {0, 0, 158, 155};
    dialog.fontName = u"System";
    dialog.fontSize = 10;
    dialog.style = kModalDialogStyle;
    dialog.controls = {
        Static(u"Comment", {2, 1, 49, 9}),
        Static(kRule35, {0, 5, 152, 11}),
        Control(ids::IDC_COMMENT_TEXT, ControlKind::MultiLineReadOnlyEdit, u"", {4, 20, 130, 100},
                kReadOnlyTextStyle),
    };
    return dialog;
}

}  // namespace shell::resources
