/*
 * Turns message boxes into transcript lines by installing a handler on construction and putting
 * the previous one back on destruction.
 */
#include "driver/core/message_box_lines.h"

#include <utility>

#include "platform/text_utf.h"

namespace driver {

void WriteMessageBoxLine(Transcript& transcript, std::u16string_view caption,
                         std::u16string_view text, platform::MessageIcon icon) {
    const std::string captionText = platform::Utf16ToUtf8(caption);
    const std::string bodyText = platform::Utf16ToUtf8(text);
    transcript.Line({"msgbox", captionText, bodyText, platform::MessageIconName(icon)});
}

// The handler receives the text first, while the line puts the caption first. It holds a
// reference, so the transcript must outlive this object.
MessageBoxLines::MessageBoxLines(Transcript& transcript)
    : m_previous(platform::SetMessageBoxHandler([&transcript](std::u16string_view text,
                                                              std::u16string_view caption,
                                                              platform::MessageIcon icon) {
          WriteMessageBoxLine(transcript, caption, text, icon);
      })) {}

MessageBoxLines::~MessageBoxLines() {
    platform::SetMessageBoxHandler(std::move(m_previous));
}

}  // namespace driver
