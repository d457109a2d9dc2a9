#include "shell/common_text_sample.h"

namespace shell {

std::u16string CommonTextSample() {
    std::u16string sample;
    for (char16_t c = u' '; c <= u'~'; ++c) {
        sample += c;
    }
    sample.append(
        u"\u3000\u3001\u3002\uFF0C\uFF1B\uFF1A\uFF1F\uFF01\u201C\u201D\u2018\u2019\uFF08"
        u"\uFF09\u300A\u300B\u3010\u3011\u2026\u2014\u00B7");
    // The unified hanzi up to U+9FA5: GBK holds every one of them, and Big5's hanzi are among them.
    for (char16_t c = u'\u4E00'; c <= u'\u9FA5'; ++c) {
        sample += c;
    }
    return sample;
}

}  // namespace shell
