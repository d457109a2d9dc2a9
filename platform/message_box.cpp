#include "platform/message_box.h"

namespace platform {

// Placeholder until the handler lands.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler) {
    return {};
}
void ShowMessageBox(std::u16string_view, std::u16string_view, MessageIcon) {}

}  // namespace platform
