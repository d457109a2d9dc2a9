/*
 * Builds the template of the password prompt: an empty text for the file's name, an edit field
 * below it and the OK and Cancel buttons.
 */
#include "shell/resources/dialog_styles.h"
#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

DialogTemplate PasswordDialog() {
    constexpr std::uint32_t kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

    DialogTemplate dialog;
    dialog.title = u"Password";
    dialog.rect = {0, 0, 150, 74};
    dialog.fontName = u"System";
    dialog.fontSize = 10;
    dialog.style = kModalDialogStyle;
    // SS_NOPREFIX keeps an ampersand in a file name visible instead of underlining the next
    // letter. ES_PASSWORD masks what is typed.
    dialog.controls = {
        // The dialog writes which file needs the password here.
        Static(u"", {4, 4, 142, 20}, kLabelStyle | SS_NOPREFIX, ids::IDC_PASSWORD_PROMPT),
        Control(ids::IDC_PASSWORD_TEXT, ControlKind::Edit, u"", {4, 28, 142, 12},
                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_PASSWORD),
        Control(framework::IDOK, ControlKind::DefaultPushButton, u"OK", {66, 52, 36, 12},
                kButton | BS_DEFPUSHBUTTON),
        Control(framework::IDCANCEL, ControlKind::PushButton, u"Cancel", {110, 52, 36, 12},
                kButton | BS_PUSHBUTTON),
    };
    return dialog;
}

}  // namespace shell::resources
