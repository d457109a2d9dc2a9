/*
 * Builds the Password dialog's answer; an argument other than exactly "cancel", even an empty one,
 * is text to type.
 */
#include "driver/program/program_password_answer.h"

#include <string>

#include "driver/core/script_arguments.h"
#include "view/resource_ids.h"

namespace driver {

framework::testing::ScriptedModalHost::DialogAnswer ParsePasswordAnswer(std::string_view argument) {
    if (argument == "cancel") {
        return {{}, false, ids::IDD_PASSWORD};
    }
    // The callback owns its text, because it runs after parsing.
    auto act = [text = WideText(argument)](framework::CDialog& dialog) {
        dialog.SetDlgItemText(ids::IDC_PASSWORD_TEXT, text);
    };
    return {std::move(act), true, ids::IDD_PASSWORD};
}

}  // namespace driver
