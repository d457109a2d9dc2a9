#pragma once

// Platform message boxes. The running program installs the handler that shows them (the Qt
// front end a modal box, the driver a transcript line); without one they go to standard error.
// ShowMessageBox returns only when the box has been dismissed.

#include <functional>
#include <string_view>

namespace platform {

enum class MessageIcon { None, Error, Exclamation, Information, Question };

using MessageBoxHandler =
    std::function<void(std::u16string_view text, std::u16string_view caption, MessageIcon icon)>;

// Installs `handler` (an empty one restores standard error) and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

void ShowMessageBox(std::u16string_view text, std::u16string_view caption, MessageIcon icon);

// The icon's name in lower case: error, exclamation, information, question or none.
std::string_view MessageIconName(MessageIcon icon);

}  // namespace platform
