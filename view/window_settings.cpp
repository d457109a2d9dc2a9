/*
 * Converts column widths to comma-separated decimal text and back, refusing the whole text when
 * one part is bad.
 */
#include "view/window_settings.h"

#include "platform/text_utf.h"

namespace view {
namespace {

constexpr int kWidestColumn = 10000;

}  // namespace

std::vector<int> ParseColumnWidths(std::u16string_view text) {
    std::vector<int> widths;
    int value = 0;
    int digits = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // A comma supplied past the end closes the last number like the others.
        const char16_t c = i < text.size() ? text[i] : u',';
        if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c - u'0');
            // Stops at the sixth digit, long before value could overflow; leading zeros count, so
            // "000238" is refused.
            if (++digits > 5) {
                return {};
            }
            continue;
        }
        // Zero digits means an empty part, so "", "70,,50" and "70," all give no widths.
        if (c != u',' || digits == 0 || value < 1 || value > kWidestColumn) {
            return {};
        }
        widths.push_back(value);
        value = 0;
        digits = 0;
    }
    return widths;
}

std::u16string ColumnWidthsText(const std::vector<int>& widths) {
    std::string text;
    for (const int width : widths) {
        text += (text.empty() ? "" : ",") + std::to_string(width);
    }
    return platform::Utf8ToUtf16(text);
}

}  // namespace view
