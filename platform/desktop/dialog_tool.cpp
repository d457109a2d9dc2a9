/*
 * Chooses a dialog program and builds its arguments without starting it. A desktop session is
 * required first, then zenity is preferred over kdialog, and the icon bits of the type select the
 * option that each tool understands.
 */
#include "platform/desktop/dialog_tool.h"

#include "platform/desktop/detached_process.h"
#include "platform/settings.h"

namespace platform::desktop {
namespace {

bool HasDesktopSession() {
    const auto set = [](const char* name) {
        const auto value = Setting(name);
        return value && !value->empty();
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::string ZenityKind(UINT icon) {
    switch (icon) {
        case MB_ICONHAND:
            return "--error";
        case MB_ICONEXCLAMATION:
            return "--warning";
        // Question, asterisk and no icon all end here.
        default:
            return "--info";
    }
}

std::string KdialogKind(UINT icon) {
    switch (icon) {
        case MB_ICONHAND:
            return "--error";
        // kdialog's own warning options ask a question with several buttons; this one has a single
        // button.
        case MB_ICONEXCLAMATION:
            return "--sorry";
        default:
            return "--msgbox";
    }
}

}  // namespace

std::optional<DialogCommand> DialogCommandFor(const std::string& text, const std::string& caption,
                                              UINT type) {
    if (!HasDesktopSession()) {
        return std::nullopt;
    }
    // The button bits are dropped so that the switches can compare whole values: 0x31 becomes
    // 0x30, the exclamation icon.
    const UINT icon = type & MB_ICONMASK;
    if (auto zenity = FindOnPath("zenity")) {
        return DialogCommand{*zenity,
                             {ZenityKind(icon), "--no-markup", "--title", caption, "--text", text}};
    }
    // The kind option comes right before the text because kdialog takes the text as that option's
    // value.
    if (auto kdialog = FindOnPath("kdialog")) {
        // kdialog shows its text as plain text unless it starts like rich text.
        return DialogCommand{*kdialog, {"--title", caption, KdialogKind(icon), text}};
    }
    return std::nullopt;
}

}  // namespace platform::desktop
