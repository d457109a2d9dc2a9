/*
 * Pulls lines from a stream, drops those that carry no action and splits the rest into name and
 * argument at the first space.
 */
#include "driver/core/script_reader.h"

#include <algorithm>
#include <string_view>

namespace driver {

bool IsSkippedLine(std::string_view text) {
    // Dropped first, so that a blank line of a CRLF script still counts as blank.
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '#') {
        return true;
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

ScriptLine ParseScriptLine(std::string text, int number) {
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    ScriptLine line;
    line.number = number;
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) {
        line.name = std::move(text);
    } else {
        line.name = text.substr(0, space);
        line.argument = text.substr(space + 1);
    }
    return line;
}

std::optional<ScriptLine> ScriptReader::Next() {
    std::string text;
    while (std::getline(m_in, text)) {
        // Skipped lines count too, so error lines give the number an editor shows.
        ++m_lineNumber;
        if (!IsSkippedLine(text)) {
            return ParseScriptLine(std::move(text), m_lineNumber);
        }
    }
    return std::nullopt;
}

}  // namespace driver
