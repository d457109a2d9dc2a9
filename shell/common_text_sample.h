#pragma once

// The characters that a viewed Chinese text shows most: printable ASCII, the punctuation of
// Chinese texts and the 6,763 hanzi of GB 2312 (its first level, the 3,755 common characters,
// makes up nearly all of everyday text, the second nearly all the rest). What the program
// readies its View dialog's font for.

#include <string>

namespace shell {

std::u16string CommonTextSample();

}  // namespace shell
