#pragma once

// The owner of an ICU converter, and the ICU tables of the two-byte code pages.

#include <unicode/ucnv.h>

#include <cstdint>
#include <memory>

namespace platform {

struct ConverterCloser {
    void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's Windows table of code page 936 or 950; null for any other code page.
constexpr const char* IcuTableName(std::uint32_t codePage) noexcept {
    return codePage == 936 ? "windows-936-2000" : codePage == 950 ? "windows-950-2000" : nullptr;
}

}  // namespace platform
