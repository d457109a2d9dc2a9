/*
 * Shows error boxes and writes failure trace lines; the box form that takes a subject traces
 * first, then hands its text to the plain form.
 */
#include "archive/archive_messages.h"

#include "platform/device_failure_trace.h"
#include "platform/failure_trace.h"
#include "platform/message_box.h"

namespace archive {

void ShowArchiveError(std::u16string_view text, std::u16string_view caption) {
    platform::ShowMessageBox(text, caption, platform::MessageIcon::Error);
}

void ShowArchiveError(std::u16string_view text, std::u16string_view caption,
                      const TraceSubject& subject, std::string_view cause) {
    TraceArchiveFailure(subject, cause);
    ShowArchiveError(text, caption);
}

void TraceArchiveFailure(const TraceSubject& subject, std::string_view cause) {
    // A subject whose archive pointer is null is traced with an empty string in its place.
    platform::TraceDeviceFailure(subject.operation,
                                 subject.archive != nullptr ? subject.archive : u"", cause);
}

std::string EntryCause(std::string_view name, std::string_view cause) {
    // Stops before any string is built, so a cause can be requested without first testing the
    // trace.
    if (!platform::FailureTraceOn()) {
        return {};
    }
    std::string text = "entry \"";
    text += platform::TracedName(name);
    text += "\": ";
    text += cause;
    return text;
}

}  // namespace archive
