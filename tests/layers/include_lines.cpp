/*
 * Reads a source text line by line and keeps the quoted or angled path of each include directive,
 * with a separate test for whether such a path names Qt. It works on views into the source and
 * copies only the paths it returns.
 */
#include "tests/layers/include_lines.h"

namespace layers {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
}

}  // namespace

std::vector<IncludeLine> FindIncludes(std::string_view source) {
    std::vector<IncludeLine> includes;
    int number = 0;
    while (!source.empty()) {
        ++number;
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // A last line without a newline makes find return npos. Adding 1 to that would wrap to 0
        // and the loop would never end, so the rest is dropped whole.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);

        SkipBlanks(line);
        if (!line.starts_with('#')) {
            continue;
        }
        line.remove_prefix(1);
        SkipBlanks(line);
        // This prefix also fits "include_next", but the "_next" left over fails the quote check
        // below.
        if (!line.starts_with("include")) {
            continue;
        }
        line.remove_prefix(std::string_view("include").size());
        SkipBlanks(line);
        if (line.empty() || (line.front() != '"' && line.front() != '<')) {
            continue;
        }
        const char close = line.front() == '"' ? '"' : '>';
        // The search starts past the opening mark. For "a.h" in quotes, stop is 4 and the path is
        // the 3 characters from index 1.
        const std::size_t stop = line.find(close, 1);
        if (stop == std::string_view::npos) {
            continue;
        }
        includes.push_back({number, std::string(line.substr(1, stop - 1)), close == '>'});
    }
    return includes;
}

bool IsQtHeader(std::string_view path) {
    if (path.starts_with("Qt")) {
        return true;  // a module folder or header: QtCore/..., QtWidgets, QtTest
    }
    // A class header: QString, QWidget.
    return path.size() >= 2 && path[0] == 'Q' && path[1] >= 'A' && path[1] <= 'Z' &&
           path.find('/') == std::string_view::npos;
}

}  // namespace layers
