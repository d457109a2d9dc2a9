#include "shell/common_text_sample.h"

#include <string>

#include "encoding/code_page_converter.h"

namespace shell {

std::u16string CommonTextSample() {
    std::u16string sample;
    for (char16_t c = u' '; c <= u'~'; ++c) {
        sample += c;
    }
    sample +=
        u"\u3000\u3001\u3002\uFF0C\uFF1B\uFF1A\uFF1F\uFF01\u201C\u201D\u2018\u2019\uFF08"
        u"\uFF09\u300A\u300B\u3010\u3011\u2026\u2014\u00B7";
    // The hanzi rows B0 to F7 of GB 2312 (which GBK holds as they are), each of 94 cells from
    // A1; the first level's last row, D7, ends at F9.
    std::string bytes;
    for (int row = 0xB0; row <= 0xF7; ++row) {
        const int last = row == 0xD7 ? 0xF9 : 0xFE;
        for (int cell = 0xA1; cell <= last; ++cell) {
            bytes += static_cast<char>(row);
            bytes += static_cast<char>(cell);
        }
    }
    sample += encoding::NameBytesToWide(bytes, 936);
    return sample;
}

}  // namespace shell
