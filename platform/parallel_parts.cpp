/*
 * Spreads numbered parts over the caller and some helper threads, which draw indexes from one
 * shared atomic counter and are all joined before the call returns.
 */
#include "platform/parallel_parts.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

unsigned PartThreads() {
    constexpr unsigned kMostThreads = 8;
    // hardware_concurrency may return 0 when the count is unknown; the lower bound turns that into
    // 1.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

void ForEachPart(std::size_t parts, unsigned threads,
                 const std::function<bool(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    const auto run = [&] {
        while (!stopped.load(std::memory_order_relaxed)) {
            const std::size_t part = next.fetch_add(1, std::memory_order_relaxed);
            if (part >= parts) {
                return;
            }
            if (!work(part)) {
                stopped.store(true, std::memory_order_relaxed);
            }
        }
    };
    std::vector<std::thread> helpers;
    // The caller works too, so 8 threads and 3 parts give 2 helpers. Zero threads count as one,
    // and zero parts are tested before subtracting, which would wrap around.
    const std::size_t helperCount =
        std::min<std::size_t>(std::max(threads, 1u) - 1, parts > 0 ? parts - 1 : 0);
    helpers.reserve(helperCount);
    for (std::size_t i = 0; i < helperCount; ++i) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break;  // the threads running take the parts left
        }
    }
    run();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace platform
