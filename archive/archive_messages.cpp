#include "archive/archive_messages.h"

#include "platform/message_box.h"

namespace archive {

void ShowArchiveError(std::u16string_view text, std::u16string_view caption) {
    platform::ShowMessageBox(text, caption, platform::MessageIcon::Error);
}

}  // namespace archive
