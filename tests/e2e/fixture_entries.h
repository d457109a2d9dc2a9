#pragma once

// What both sets of end-to-end fixtures are made of: stored entries with a given date and time,
// and the short Chinese texts that the code page detection and the viewer read.

#include <cstdint>
#include <string>
#include <utility>

#include "tests/support/zip_writer.h"

namespace e2e_fixtures {

// "简体中文的文字。" in GBK: seven pairs in the GB2312 hanzi area, two in the Big5 one.
inline const std::string kGbkSample =
    "\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\xB5\xC4\xCE\xC4\xD7\xD6\xA1\xA3";
// "繁體中文的文字。" in Big5: seven pairs in the Big5 area, one in the GB2312 one.
inline const std::string kBig5Sample =
    "\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5\xAA\xBA\xA4\xE5\xA6\x72\xA1\x43";
// "ab", a NUL, then "中文" in Big5: the text ends at the NUL.
inline const std::string kNulCutText = std::string("ab\0\xA4\xA4\xA4\xE5", 7);

inline test_support::ZipEntry Stored(std::string name, std::string data, std::uint16_t date,
                                     std::uint16_t time) {
    test_support::ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    entry.dosDate = date;
    entry.dosTime = time;
    return entry;
}

}  // namespace e2e_fixtures
