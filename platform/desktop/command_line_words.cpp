/*
 * A single left-to-right scan with one index: the outer loop skips blanks and starts a word, the
 * inner loop consumes it up to a blank outside quotes or the end of the line.
 */
#include "platform/desktop/command_line_words.h"

namespace platform::desktop {

std::vector<std::string> CommandLineWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (true) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            return words;
        }
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            if (line[i] == '\\') {
                std::size_t count = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    // Three backslashes before a quote give one backslash and a literal quote.
                    // With two, the quote is not consumed here, so the next pass takes it as a
                    // delimiter.
                    word.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        word.push_back('"');
                        ++i;
                    }
                } else {
                    word.append(count, '\\');
                }
                continue;
            }
            if (line[i] == '"') {
                // The quoted state stays on, so "a""b c" is the one word a"b c.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    word.push_back('"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            word.push_back(line[i]);
            ++i;
        }
        // An empty word is kept too: "" on the line yields an empty argument.
        words.push_back(std::move(word));
    }
}

}  // namespace platform::desktop
