#pragma once

// The characters that a viewed Chinese text shows: printable ASCII, the punctuation of Chinese
// texts and the unified hanzi that GBK holds (U+4E00 to U+9FA5), which hold Big5's as well, so
// that a simplified and a traditional text find their glyphs alike. What the program readies its
// View dialog's font for.

#include <string>

namespace shell {

std::u16string CommonTextSample();

}  // namespace shell
