/*
 * Asks ICU which encoding a text's bytes look like and maps the answer to a row of the code page
 * table; a failed ICU call or an encoding without a row gives no guess. A separate test looks for
 * non-letters in text already decoded to UTF-16.
 */
#include "platform/charset_detector.h"

#include <unicode/uchar.h>
#include <unicode/ucsdet.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/code_pages.h"

namespace platform {
namespace {

struct DetectorCloser {
    void operator()(UCharsetDetector* detector) const noexcept { ucsdet_close(detector); }
};

// The row whose detector names (separated by '|') hold `name`.
const CodePageRow* RowNamed(std::string_view name) {
    for (const CodePageRow& row : kCodePageRows) {
        std::string_view names = row.detectorName != nullptr ? row.detectorName : "";
        while (!names.empty()) {
            const std::size_t bar = names.find('|');
            if (names.substr(0, bar) == name) {
                return &row;
            }
            // For "windows-1252|ISO-8859-1" the bar is at 12, so 13 characters go and "ISO-8859-1"
            // is compared next; without a bar the whole rest goes, which ends the loop.
            names.remove_prefix(bar == std::string_view::npos ? names.size() : bar + 1);
        }
    }
    return nullptr;
}

}  // namespace

std::optional<CodePageGuess> GuessCodePage(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorCloser> detector(ucsdet_open(&status));
    if (U_FAILURE(status) || !detector) {
        return std::nullopt;
    }
    const auto length = static_cast<std::int32_t>(std::min(text.size(), kGuessedBytes));
    // ICU calls do nothing once status holds a failure, so the one check after detection covers
    // this call too.
    ucsdet_setText(detector.get(), text.data(), length, &status);
    const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || match == nullptr) {
        return std::nullopt;
    }
    const char* name = ucsdet_getName(match, &status);
    const std::int32_t confidence = ucsdet_getConfidence(match, &status);
    if (U_FAILURE(status) || name == nullptr) {
        return std::nullopt;
    }
    const CodePageRow* row = RowNamed(name);
    if (row == nullptr) {
        return std::nullopt;
    }
    return CodePageGuess{row->number, static_cast<int>(confidence)};
}

bool NonAsciiAreLetters(std::u16string_view text) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, length, c);
        // U16_NEXT has joined a surrogate pair into one character; an unpaired surrogate comes
        // through as itself, is no letter and gives false.
        if (c >= 0x80 && !u_isalpha(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
