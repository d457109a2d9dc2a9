// The characters the View dialog's font is readied for at the program's start.

#include "shell/common_text_sample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(CommonTextSampleTest, HoldsAsciiChinesePunctuationAndTheHanziOfGbkAndBig5) {
    const std::u16string sample = shell::CommonTextSample();
    std::set<char16_t> hanzi;
    for (const char16_t c : sample) {
        EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << "an escaped byte: " << static_cast<int>(c);
        EXPECT_NE(c, u'\uFFFD');
        if (c >= 0x4E00 && c <= 0x9FFF) {
            hanzi.insert(c);
        }
    }
    // U+4E00 to U+9FA5, each once.
    EXPECT_EQ(hanzi.size(), 20902u);
    EXPECT_EQ(std::count_if(sample.begin(), sample.end(),
                            [](char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; }),
              20902);
    for (const char16_t c :
         {u'A', u'z', u'~', u'\u3002', u'\uFF0C', u'\u7684', u'\u4E2D', u'\u9F44'}) {
        EXPECT_NE(sample.find(c), std::u16string::npos) << static_cast<int>(c);
    }
}

}  // namespace
