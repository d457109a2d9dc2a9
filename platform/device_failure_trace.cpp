#include "platform/device_failure_trace.h"

#include <memory>

#include "platform/device_path.h"
#include "platform/failure_trace.h"
#include "platform/installed_name_converter.h"
#include "platform/name_converter.h"
#include "platform/settings.h"
#include "platform/text_utf.h"

namespace platform {
namespace {

// The names' wide form, through the installed converter or, without one, a converter made for
// this one line.
std::u16string WideName(std::string_view nameBytes) {
    if (NameConverter* installed = InstalledNameConverter()) {
        return installed->ToName(nameBytes, AnsiCodePage());
    }
    if (const auto own = NameConverter::Create()) {
        return own->ToName(nameBytes, AnsiCodePage());
    }
    return HostBytesToUtf16(nameBytes);
}

}  // namespace

void TraceDeviceFailure(std::string_view operation, std::u16string_view devicePath,
                        std::string_view cause) {
    if (FailureTraceOn()) {
        // An empty device path would map to the root; the line says there was none.
        TraceFailure(operation, devicePath.empty() ? std::string() : HostPathFromDevice(devicePath),
                     cause);
    }
}

std::string TracedName(std::string_view nameBytes) {
    return FailureTraceOn() ? Utf16ToUtf8(WideName(nameBytes)) : std::string();
}

std::string TracedOutputPath(std::string_view pathBytes) {
    return FailureTraceOn() ? HostPathFromDevice(WideName(pathBytes)) : std::string();
}

}  // namespace platform
