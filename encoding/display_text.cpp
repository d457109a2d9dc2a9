#include "encoding/display_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "encoding/code_page_converter.h"
#include "encoding/code_page_detection.h"
#include "platform/text_utf.h"

namespace encoding {
namespace {

constexpr std::size_t kDetectionBytes = 1000;
// The converter counts in signed 32-bit units, terminator included.
constexpr std::size_t kMaxLength =
    static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 1;

std::size_t TextLength(std::span<const char> bytes) {
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
                          : bytes.size();
}

}  // namespace

std::size_t DisplayTextCapacity(std::span<const char> bytes) {
    const std::size_t length = TextLength(bytes);
    return length > kMaxLength ? 0 : length + 1;
}

std::int32_t DisplayTextCodePage(const char* text, std::size_t length, DetectionWindow window) {
    if (platform::IsMultiByteUtf8(std::string_view(text, length))) {
        return 1;
    }
    // A lead byte at position 999 pairs with the byte at 1000, which is still part of the text
    // when the text is longer; a shorter text ends in its terminator.
    const std::size_t scanned =
        window == DetectionWindow::FirstThousandBytes ? std::min(length, kDetectionBytes) : length;
    return DetectChineseCodePage(reinterpret_cast<const unsigned char*>(text),
                                 static_cast<std::int32_t>(scanned));
}

std::size_t ConvertDisplayText(std::span<const char> bytes, char16_t* dest,
                               DetectionWindow window) {
    const std::size_t capacity = DisplayTextCapacity(bytes);
    if (capacity == 0 || dest == nullptr) {
        return 0;
    }
    const std::size_t length = capacity - 1;
    const std::int32_t codePage = DisplayTextCodePage(bytes.data(), length, window);
    const auto units = static_cast<std::int32_t>(capacity);
    const std::int32_t written = BytesToWide(dest, bytes.data(), units, codePage);
    // The converter always terminates within the capacity; the count only bounds the search.
    const auto limit = static_cast<std::size_t>(std::clamp(written, 0, units));
    return static_cast<std::size_t>(std::find(dest, dest + limit, u'\0') - dest);
}

}  // namespace encoding
