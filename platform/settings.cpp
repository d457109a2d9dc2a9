#include "platform/settings.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

constexpr std::uint32_t kDefaultCodePage = 936;

// The code page of the open archive's names. The platform's ANSI code page is process state on
// the handheld too; it changes only between operations, on the user-interface thread.
std::atomic<std::uint32_t>& FollowedCodePage() {
    static std::atomic<std::uint32_t> codePage{kDefaultCodePage};
    return codePage;
}

std::optional<std::uint32_t> FixedCodePage() {
    const auto value = Setting("DUNMERE_ACP");
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::uint32_t codePage = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    const auto [end, ec] = std::from_chars(first, last, codePage);
    if (ec != std::errc{} || end != last || codePage == 0) {
        return std::nullopt;
    }
    return codePage;
}

}  // namespace

std::optional<std::string> Setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::uint32_t AnsiCodePage() {
    return FixedCodePage().value_or(FollowedCodePage().load(std::memory_order_relaxed));
}

bool AnsiCodePageFixed() {
    return FixedCodePage().has_value();
}

void FollowNameCodePage(std::uint32_t codePage) {
    FollowedCodePage().store(codePage, std::memory_order_relaxed);
}

}  // namespace platform
