/*
 * A handler swapped in at construction turns message boxes into list entries until destruction
 * puts the previous handler back.
 */
#include "tests/support/message_recorder.h"

#include <ostream>

#include "platform/message_box.h"
#include "platform/text_utf.h"

namespace test_support {
RecordedMessage ErrorBox(std::u16string_view text, std::u16string_view caption) {
    return {std::u16string(text), std::u16string(caption), platform::MessageIcon::Error};
}

std::ostream& operator<<(std::ostream& out, const RecordedMessage& message) {
    return out << '"' << platform::Utf16ToUtf8(message.caption) << "\": \""
               << platform::Utf16ToUtf8(message.text) << "\" ("
               << platform::MessageIconName(message.icon) << ')';
}

MessageRecorder::MessageRecorder() {
    m_previous = platform::SetMessageBoxHandler(
        [this](std::u16string_view text, std::u16string_view caption, platform::MessageIcon icon) {
            // The views are copied into owned strings, so an entry stays valid after the call
            // returns.
            m_messages.push_back({std::u16string(text), std::u16string(caption), icon});
        });
}

// Nested recorders must go in reverse order of creation, or an outdated handler is put back.
MessageRecorder::~MessageRecorder() {
    platform::SetMessageBoxHandler(std::move(m_previous));
}

}  // namespace test_support
