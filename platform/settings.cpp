#include "platform/settings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace platform {

std::optional<std::string> Setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::uint32_t AnsiCodePage() {
    constexpr std::uint32_t kDefault = 936;
    const auto value = Setting("DUNMERE_ACP");
    if (!value || value->empty()) {
        return kDefault;
    }
    std::uint32_t codePage = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    const auto [end, ec] = std::from_chars(first, last, codePage);
    if (ec != std::errc{} || end != last || codePage == 0) {
        return kDefault;
    }
    return codePage;
}

}  // namespace platform
