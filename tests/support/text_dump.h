#pragma once

// Readable forms of byte and wide texts for test failure messages.

#include <cstdio>
#include <string>
#include <string_view>

namespace test_support {

// "D6 D0 CE C4"
inline std::string HexBytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        char cell[4];
        std::snprintf(cell, sizeof cell, "%02X", static_cast<unsigned char>(c));
        if (!out.empty()) {
            out += ' ';
        }
        out += cell;
    }
    return out;
}

// "4E2D 6587"
inline std::string HexUnits(std::u16string_view units) {
    std::string out;
    for (const char16_t c : units) {
        char cell[6];
        std::snprintf(cell, sizeof cell, "%04X", static_cast<unsigned>(c));
        if (!out.empty()) {
            out += ' ';
        }
        out += cell;
    }
    return out;
}

}  // namespace test_support
