/*
 * Takes the thread count from the setting when that is usable and otherwise from the process's CPU
 * affinity mask; an unusable setting is ignored without notice.
 */
#include "archive/extraction_workers.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/settings.h"

namespace archive {

unsigned ExtractionWorkerCount() {
    if (const auto setting = platform::Setting("DUNMERE_EXTRACT_WORKERS")) {
        unsigned value = 0;
        const auto* end = setting->data() + setting->size();
        const auto [stop, error] = std::from_chars(setting->data(), end, value);
        // The whole text must be a number in range: "4" gives 4, while "4x", "0" and "9" fall
        // through to the processor count.
        if (error == std::errc() && stop == end && value >= 1 && value <= kMaxExtractionWorkers) {
            return value;
        }
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors =
        sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    return std::clamp(static_cast<unsigned>(processors), 1u, kMaxExtractionWorkers);
}

}  // namespace archive
