// DetectChineseCodePage over text of no declared encoding, as the Comment and View-file dialogs
// hand it over: the bytes and their terminator in a buffer of exactly that size, so that a read
// past the terminator is caught. The scan is run over the whole text, over the text up to its
// first NUL (the comment's form) and over at most its first 1000 bytes (the viewed file's form,
// where the byte after the cap stands in for the terminator).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "encoding/code_page_detection.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::int32_t kViewScanLimit = 1000;

bool IsDetectedCodePage(std::int32_t codePage) {
    return codePage == 936 || codePage == 950 || codePage == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The callers pass a signed 32-bit length.
    if (size > 0x7FFFFFFE) {
        return 0;
    }
    const auto length = static_cast<std::int32_t>(size);
    const auto text = std::make_unique<unsigned char[]>(size + 1);
    if (size > 0) {
        std::memcpy(text.get(), data, size);
    }
    text[size] = 0;

    const std::int32_t whole = encoding::DetectChineseCodePage(text.get(), length);
    FUZZ_CHECK(IsDetectedCodePage(whole), "the whole text gives 936, 950 or 1");
    // Without a byte of 0x80 or more no pair is ever counted.
    if (std::all_of(data, data + size, [](std::uint8_t b) { return b < 0x80; })) {
        FUZZ_CHECK(whole == 1, "plain ASCII gives 1");
    }

    const auto upToNul =
        static_cast<std::int32_t>(std::strlen(reinterpret_cast<const char*>(text.get())));
    FUZZ_CHECK(IsDetectedCodePage(encoding::DetectChineseCodePage(text.get(), upToNul)),
               "the text up to its first NUL gives 936, 950 or 1");

    const std::int32_t capped = std::min(length, kViewScanLimit);
    FUZZ_CHECK(IsDetectedCodePage(encoding::DetectChineseCodePage(text.get(), capped)),
               "the first 1000 bytes give 936, 950 or 1");

    // A length of 0 or below reads nothing at all, so no buffer is passed.
    FUZZ_CHECK(encoding::DetectChineseCodePage(nullptr, -length) == 1, "a negative length gives 1");
    return 0;
}
