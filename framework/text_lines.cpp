/*
 * Finds where the shown lines of a text start in one pass, and answers later questions from that
 * list of starts. The scan adds a start after each line end and at each cut of a long line. A
 * line's end is then worked out from the start after it, and the line of an offset by binary
 * search. The reported form is made by a separate pass that does not use the list.
 */
#include "framework/text_lines.h"

#include <algorithm>
#include <cstring>

#include "platform/text_utf.h"

namespace framework {
namespace {

bool EndsLine(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1';
}

// Eight units at a time: a viewed file has a line end every few dozen units, and testing them
// one by one would cost more than converting the file did.
using Units8 = std::uint16_t __attribute__((vector_size(16)));

bool MayEndLine(const char16_t* units) {
    Units8 v;
    std::memcpy(&v, units, sizeof v);
    const Units8 hit = (v == u'\n') | (v == u'\r') | (v == u'\u2029') | ((v | 1) == u'\uFDD1');
    std::uint64_t halves[2];
    std::memcpy(halves, &hit, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace

TextLines::TextLines(std::u16string_view text) : m_text(text) {
    const std::size_t n = text.size();
    std::size_t lineStart = 0;
    std::size_t i = 0;
    while (i < n) {
        // Groups of 8 are skipped only while they end within the longest piece, so `i` cannot jump
        // over lineStart + 4096, where the cut below is tested by equality.
        if (i + 8 <= n && i + 8 - lineStart <= kMaxShownLine && !MayEndLine(text.data() + i)) {
            i += 8;
            continue;
        }
        const char16_t c = text[i];
        // A line end right after 4096 units makes no cut: it ends that line, and no empty piece
        // follows.
        if (i - lineStart == kMaxShownLine && !EndsLine(c)) {
            std::size_t cut = i;
            if (platform::IsLowSurrogate(text[cut]) && platform::IsHighSurrogate(text[cut - 1])) {
                --cut;
            }
            m_starts.push_back(static_cast<std::uint32_t>(cut));
            lineStart = cut;
        }
        if (EndsLine(c)) {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            }
            m_starts.push_back(static_cast<std::uint32_t>(i + 1));
            lineStart = i + 1;
        }
        ++i;
    }
}

std::size_t TextLines::End(std::size_t line) const {
    const std::size_t start = m_starts[line];
    if (line + 1 == m_starts.size()) {
        return m_text.size();
    }
    std::size_t end = m_starts[line + 1];
    // The next line starts either after a line end or where a long line was cut.
    if (end > start && EndsLine(m_text[end - 1])) {
        --end;
        // For an empty line "\r\n" the end goes from start + 2 to start + 1 and then to start.
        if (m_text[end] == u'\n' && end > start && m_text[end - 1] == u'\r') {
            --end;
        }
    }
    return end;
}

std::u16string_view TextLines::Text(std::size_t line) const {
    const std::size_t start = Start(line);
    return m_text.substr(start, End(line) - start);
}

std::size_t TextLines::LineOf(std::size_t offset) const {
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return static_cast<std::size_t>(after - m_starts.begin()) - 1;
}

std::u16string BoxText(std::u16string_view text) {
    std::u16string shown(text);
    shown.resize(BoxTextInPlace(shown.data(), shown.size()));
    return shown;
}

std::size_t BoxTextInPlace(char16_t* text, std::size_t size) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < size; ++i) {
        char16_t c = text[i];
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            ++i;
            c = u'\n';
        } else if (EndsLine(c) || c == u'\u2028') {
            c = u'\n';
        } else if (c == u'\u00A0') {
            c = u' ';
        }
        // `out` never passes `i`, so no unit is overwritten before it is read.
        text[out++] = c;
    }
    return out;
}

}  // namespace framework
