/*
 * Passes each message box to one process-wide handler, or writes it to standard error when the
 * handler is empty. The handler sits behind a mutex that is held only to swap or copy it, never
 * while it runs.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/text_utf.h"

namespace platform {
namespace {

struct InstalledHandler {
    std::mutex mutex;
    MessageBoxHandler handler;
};

// The instance is built on the first call, so a handler can be installed even during static
// initialisation elsewhere.
InstalledHandler& Installed() {
    static InstalledHandler instance;
    return instance;
}

void WriteToStandardError(std::u16string_view text, std::u16string_view caption) {
    const std::string line = Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    auto& installed = Installed();
    std::lock_guard lock(installed.mutex);
    // After the swap the parameter holds the previous handler, which may be empty.
    std::swap(installed.handler, handler);
    return handler;
}

void ShowMessageBox(std::u16string_view text, std::u16string_view caption, MessageIcon icon) {
    // The handler runs outside the lock: it may show a box itself or install another handler.
    MessageBoxHandler handler;
    {
        auto& installed = Installed();
        std::lock_guard lock(installed.mutex);
        // A copy keeps the callable alive if another thread replaces the handler during the call.
        handler = installed.handler;
    }
    if (handler) {
        handler(text, caption, icon);
    } else {
        WriteToStandardError(text, caption);
    }
}

std::string_view MessageIconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return "error";
        case MessageIcon::Exclamation:
            return "exclamation";
        case MessageIcon::Information:
            return "information";
        case MessageIcon::Question:
            return "question";
        case MessageIcon::None:
            break;
    }
    return "none";
}

}  // namespace platform
