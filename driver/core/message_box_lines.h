#pragma once

// While it lives, every platform message box becomes a "msgbox CAPTION TEXT ICON" line of the
// transcript and is dismissed with OK at once; the handler it replaced comes back afterwards.

#include <string_view>

#include "driver/core/transcript.h"
#include "platform/message_box.h"

namespace driver {

// Writes the msgbox line of one box (also for boxes that do not come through the platform
// handler, such as the framework's).
void WriteMessageBoxLine(Transcript& transcript, std::u16string_view caption,
                         std::u16string_view text, platform::MessageIcon icon);

class MessageBoxLines {
  public:
    explicit MessageBoxLines(Transcript& transcript);
    ~MessageBoxLines();
    MessageBoxLines(const MessageBoxLines&) = delete;
    MessageBoxLines& operator=(const MessageBoxLines&) = delete;

  private:
    platform::MessageBoxHandler m_previous;
};

}  // namespace driver
