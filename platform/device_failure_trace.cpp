#include "platform/device_failure_trace.h"

#include "platform/device_path.h"
#include "platform/failure_trace.h"

namespace platform {

void TraceDeviceFailure(std::string_view operation, std::u16string_view devicePath,
                        std::string_view cause) {
    if (FailureTraceOn()) {
        TraceFailure(operation, HostPathFromDevice(devicePath), cause);
    }
}

}  // namespace platform
