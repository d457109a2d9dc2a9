/*
 * Turns XPM lines back into C source text, quoting each one unescaped, so a line must hold no
 * quote or backslash.
 */
#include "shell/resources/xpm_text.h"

namespace shell::resources {

std::string XpmFileText(std::span<const char* const> lines) {
    std::string text = "/* XPM */\nstatic const char* const image[] = {\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += '"';
        text += lines[i];
        // Commas only separate: lines a and b become "a", and then "b" without one.
        text += i + 1 < lines.size() ? "\",\n" : "\"\n";
    }
    text += "};\n";
    return text;
}

}  // namespace shell::resources
