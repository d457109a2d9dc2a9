/*
 * Formats a failure as a single line and writes it to standard error when the setting allows.
 * TraceFailure tests the cached switch first, so a run without it skips the formatting. The errno
 * helpers work from a number passed in, so a caller must save errno before another call changes
 * it.
 */
#include "platform/failure_trace.h"

#include <cstdio>
#include <cstring>

#include "platform/settings.h"

namespace platform {

bool FailureTraceOn() {
    // Only the exact text "1" turns the trace on; "01" or "yes" leaves it off.
    static const bool on = Setting("DUNMERE_TRACE") == std::optional<std::string>("1");
    return on;
}

std::string FailureTraceLine(std::string_view program, std::string_view operation,
                             std::string_view path, std::string_view cause) {
    std::string line;
    const auto field = [&line](std::string_view text) {
        for (const char c : text) {
            if (c == '\n') {
                line += "\\n";
            } else if (c == '\r') {
                line += "\\r";
            } else {
                line += c;
            }
        }
    };
    field(program);
    line += ": ";
    field(operation);
    line += ": ";
    field(path.empty() ? std::string_view("(no path)") : path);
    line += ": ";
    field(cause);
    line += '\n';
    return line;
}

void TraceFailure(std::string_view operation, std::string_view path, std::string_view cause,
                  std::string_view program) {
    if (!FailureTraceOn()) {
        return;
    }
    // One write per line, so that lines of two threads never interleave.
    const std::string line = FailureTraceLine(program, operation, path, cause);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string ErrnoText(int error) {
    // The returned std::string copies the text before this buffer goes out of scope.
    char buffer[256] = {};
    // The GNU strerror_r returns the text, which need not be in the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

std::string ErrnoCause(std::string_view what, int error) {
    std::string cause(what);
    cause += ": ";
    cause += ErrnoText(error);
    return cause;
}

}  // namespace platform
