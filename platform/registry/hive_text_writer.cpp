/*
 * Writes a HiveDocument as .reg text, with keys and values in the order the document holds them.
 * AppendValue chooses the form from both type and content: quoted or dword where the data fits it,
 * a hex list for the rest. The helpers append to one output string, so a column is measured as the
 * distance from a remembered line start.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/hive_text.h"
#include "platform/registry/registry.h"

namespace platform::registry {
namespace {

// Hex lists wrap before this column, as the desktop's export does near 80 columns.
constexpr std::size_t kWrapColumn = 76;

void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

bool QuotedFormCarries(std::string_view text) {
    // The length is given because the set begins with a NUL; as a plain C string it would be empty
    // and match nothing.
    return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

void AppendHex(std::string& out, std::uint32_t number, int digits) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out.push_back(kDigits[(number >> shift) & 0xF]);
    }
}

void AppendHexList(std::string& out, std::string_view bytes, std::size_t lineStart) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
            // The 3 makes room for two digits and the character after them. A line of 73
            // characters, comma included, takes another byte; one of 74 is broken first.
            if (out.size() - lineStart + 3 > kWrapColumn) {
                out.append("\\\n  ");
                // The two spaces of indent already count towards the new line.
                lineStart = out.size() - 2;
            }
        }
        AppendHex(out, static_cast<unsigned char>(bytes[i]), 2);
    }
}

std::uint32_t DwordOf(std::string_view bytes) {
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the step through unsigned char, a byte such as FF could be sign-extended and set
        // all the higher bits. The caller has made sure that there are four bytes.
        number |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return number;
}

void AppendValue(std::string& out, const HiveValue& value) {
    const std::size_t lineStart = out.size();
    if (value.name.empty()) {
        out.push_back('@');
    } else {
        AppendQuoted(out, value.name);
    }
    out.push_back('=');
    if (value.type == kRegSz && QuotedFormCarries(value.data)) {
        AppendQuoted(out, value.data);
    } else if (value.type == kRegDword && value.data.size() == 4) {
        out.append("dword:");
        AppendHex(out, DwordOf(value.data), 8);
    } else if (value.type == kRegBinary) {
        out.append("hex:");
        AppendHexList(out, value.data, lineStart);
    } else {
        out.append("hex(");
        // The type in the fewest digits, as the desktop's export writes hex(7) or hex(b).
        std::string digits;
        std::uint32_t type = value.type;
        // The body runs at least once, so type 0 still gets its digit and becomes hex(0).
        do {
            digits.insert(digits.begin(), "0123456789abcdef"[type & 0xF]);
            type >>= 4;
        } while (type != 0);
        out.append(digits);
        out.append("):");
        if (value.type == kRegSz) {
            // The parser takes one terminator off a hex(1) string, so one is added here even if
            // the data already ends in a NUL.
            AppendHexList(out, value.data + std::string(1, '\0'), lineStart);
        } else {
            AppendHexList(out, value.data, lineStart);
        }
    }
    out.push_back('\n');
}

}  // namespace

std::string WriteHiveText(const HiveDocument& document, std::string_view rootName) {
    std::string out = "REGEDIT4\n";
    for (const HiveKey& key : document.Keys()) {
        out.append("\n[");
        out.append(rootName);
        if (!key.path.empty()) {
            out.push_back('\\');
            out.append(key.path);
        }
        out.append("]\n");
        for (const HiveValue& value : key.values) {
            AppendValue(out, value);
        }
    }
    return out;
}

}  // namespace platform::registry
