/*
 * Builds each transcript line as one string and hands it to the stream whole. Both Line overloads
 * share a template that escapes every field before joining, so the tabs and the newline it adds
 * itself are the only raw ones in the line. Escaping tries the three-byte form of a name escape
 * first at each position and otherwise goes byte by byte.
 */
#include "driver/core/transcript.h"

namespace driver {

namespace {

// The byte that a name's escape stands for (U+DC80 + byte, or U+DC5C for a lone '\'), when
// `text` starts with the three bytes TranscriptText writes for one; otherwise none.
int EscapedNameByte(std::string_view text) {
    if (text.size() < 3 || static_cast<unsigned char>(text[0]) != 0xED) {
        return -1;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    const auto third = static_cast<unsigned char>(text[2]);
    if ((third & 0xC0) != 0x80) {
        return -1;
    }
    // The lead byte 0xED stands for 0xD000, and the low six bits of the other two bytes fill the
    // rest: ED B2 80 gives 0xC80 and 0, so unit is 0xDC80 and the result is 0x80.
    const unsigned unit = 0xD000 | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
    if ((unit >= 0xDC80 && unit <= 0xDCFF) || unit == 0xDC5C) {
        return static_cast<int>(unit - 0xDC00);
    }
    return -1;
}

}  // namespace

std::string EscapeField(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (const int byte = EscapedNameByte(text.substr(i)); byte >= 0) {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
            // The loop's own increment steps over the third byte.
            i += 2;
            continue;
        }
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
