#pragma once

// Records the platform message boxes shown while it lives, in order, instead of showing them.
// The handler installed before it is put back when it is destroyed.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace test_support {

struct RecordedMessage {
    std::u16string text;
    std::u16string caption;
    platform::MessageIcon icon = platform::MessageIcon::None;

    friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

// An error box as the archive operations show them.
RecordedMessage ErrorBox(std::u16string_view text, std::u16string_view caption);

// Prints "caption: text (icon)" in UTF-8, so test failures read well.
std::ostream& operator<<(std::ostream& out, const RecordedMessage& message);

class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<RecordedMessage>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

  private:
    std::vector<RecordedMessage> m_messages;
    platform::MessageBoxHandler m_previous;
};

}  // namespace test_support
