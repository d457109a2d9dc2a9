#include "platform/settings.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/code_pages.h"

namespace platform {
namespace {

constexpr std::uint32_t kDefaultCodePage = 936;

// The code page of the open archive's names. The platform's ANSI code page is process state on
// the handheld too; it changes only between operations, on the user-interface thread.
std::atomic<std::uint32_t>& FollowedCodePage() {
    static std::atomic<std::uint32_t> codePage{kDefaultCodePage};
    return codePage;
}

// Says once per value that DUNMERE_ACP names no row of the code page table: the setting is read
// wherever a name is converted, and one line is enough for a person to see why it is ignored.
void RefuseCodePageSetting(const std::string& value) {
    static std::mutex mutex;
    static std::string refused;
    const std::lock_guard lock(mutex);
    if (refused == value) {
        return;
    }
    refused = value;
    std::string rows;
    for (const CodePageRow& row : kCodePageRows) {
        rows += (rows.empty() ? "" : ", ") + std::to_string(row.number);
    }
    std::fprintf(stderr,
                 "dunmere-unzip: DUNMERE_ACP=%s is not one of the code pages %s; the code page "
                 "of names follows each archive\n",
                 value.c_str(), rows.c_str());
}

std::optional<std::uint32_t> FixedCodePage() {
    const auto value = Setting("DUNMERE_ACP");
    if (!value || value->empty()) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> codePage = CodePageOfSetting(*value);
    if (!codePage) {
        RefuseCodePageSetting(*value);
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
