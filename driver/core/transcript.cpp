/*
 * Joins escaped fields with tabs and writes them as one flushed line; both Line overloads go
 * through WriteFields.
 */
#include "driver/core/transcript.h"

namespace driver {

std::string EscapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            // Escaping the backslash itself keeps a literal backslash followed by "t" distinct
            // from an escaped tab.
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

template <typename Range>
void Transcript::WriteFields(const Range& fields) {
    std::string line;
    bool first = true;
    for (const auto& field : fields) {
        // The tab goes before every field but the first, so no line ends in a separator that would
        // read as an extra empty field.
        if (!first) {
            line += '\t';
        }
        first = false;
        line += EscapeField(field);
    }
    line += '\n';
    m_out << line << std::flush;
}

void Transcript::Line(std::initializer_list<std::string_view> fields) {
    WriteFields(fields);
}

void Transcript::Line(std::span<const std::string> fields) {
    WriteFields(fields);
}

}  // namespace driver
