#pragma once

// The owner of an ICU converter, and the ICU table of a code page.

#include <unicode/ucnv.h>

#include <cstdint>
#include <memory>

#include "platform/code_pages.h"

namespace platform {

struct ConverterCloser {
    void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};
using ConverterHandle = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's table of a row of the code page table; null for UTF-8 and for any other number.
constexpr const char* IcuTableName(std::uint32_t codePage) noexcept {
    const CodePageRow* row = FindCodePage(codePage);
    return row != nullptr ? row->icuTable : nullptr;
}

}  // namespace platform
