#include "platform/text_utf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/utf8_scan.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kEscapedBackslash = kEscapeBase + u'\\';

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// One strictly valid UTF-8 sequence at the start of `s` (no overlong forms, no surrogates,
// nothing above U+10FFFF). Returns its length and code point, or length 0 and in `validPrefix`
// how many bytes belong to the longest valid-looking start, so a decoder can skip them as one
// maximal invalid subsequence.
struct Decoded {
    std::size_t length = 0;
    char32_t codePoint = 0;
    std::size_t validPrefix = 1;
};

Decoded DecodeOne(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        return {1, b0, 1};
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) {
            low = 0xA0;  // below is overlong
        } else if (b0 == 0xED) {
            high = 0x9F;  // above are the surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) {
            low = 0x90;  // below is overlong
        } else if (b0 == 0xF4) {
            high = 0x8F;  // above is beyond U+10FFFF
        }
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= s.size()) {
            return {0, 0, i};
        }
        const unsigned char b = byte(i);
        const bool ok = (i == 1) ? (b >= low && b <= high) : IsContinuation(b);
        if (!ok) {
            return {0, 0, i};
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    return {length, cp, length};
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Walks UTF-16 text, handing every code point to `onScalar` and every lone surrogate to
// `onLone`.
template <typename OnScalar, typename OnLone>
void WalkUtf16(std::u16string_view s, OnScalar onScalar, OnLone onLone) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            const char32_t cp = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            onScalar(cp);
            ++i;
        } else if (IsSurrogate(c)) {
            onLone(c);
        } else {
            onScalar(c);
        }
    }
}

// The bytes from the first that is not ASCII or is a backslash on: those before it stand for
// themselves.
std::string_view::const_iterator FirstEscaped(std::string_view bytes) noexcept {
    return std::find_if(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c == '\\'; });
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded d = DecodeOne(utf8);
        if (d.length == 0) {
            out.push_back(kReplacement);
            utf8.remove_prefix(d.validPrefix);
        } else {
            AppendUtf16(out, d.codePoint);
            utf8.remove_prefix(d.length);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    WalkUtf16(
        utf16, [&](char32_t cp) { AppendUtf8(out, cp); }, [&](char16_t) { out.push_back('?'); });
    return out;
}

bool IsPlainHostName(std::string_view bytes) noexcept {
    return FirstEscaped(bytes) == bytes.end();
}

std::u16string HostBytesToUtf16(std::string_view bytes) {
    // Most host names are plain: their leading run is copied unit for unit.
    std::u16string out(bytes.begin(), FirstEscaped(bytes));
    bytes.remove_prefix(out.size());
    if (bytes.empty()) {
        return out;
    }
    out.reserve(out.size() + bytes.size());
    while (!bytes.empty()) {
        const Decoded d = DecodeOne(bytes);
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        if (d.length == 0) {
            // Every byte of an invalid sequence gets its own escape, so nothing is merged.
            out.push_back(static_cast<char16_t>(kEscapeBase + b0));
            bytes.remove_prefix(1);
        } else if (b0 == '\\') {
            out.push_back(kEscapedBackslash);
            bytes.remove_prefix(1);
        } else {
            AppendUtf16(out, d.codePoint);
            bytes.remove_prefix(d.length);
        }
    }
    return out;
}

bool IsMultiByteUtf8(std::string_view bytes) {
    if (const std::optional<Utf8Scan> scan = ScanUtf8Fast(bytes)) {
        return scan->valid && scan->multiByte;
    }
    return IsMultiByteUtf8Plain(bytes);
}

bool IsMultiByteUtf8Plain(std::string_view bytes) {
    bool multiByte = false;
    while (!bytes.empty()) {
        if (static_cast<unsigned char>(bytes[0]) < 0x80) {
            bytes.remove_prefix(1);
            continue;
        }
        const Decoded d = DecodeOne(bytes);
        if (d.length == 0) {
            return false;
        }
        multiByte = true;
        bytes.remove_prefix(d.length);
    }
    return multiByte;
}

std::size_t CutUtf8Tail(std::string_view bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto lead = static_cast<unsigned char>(bytes[size - back]);
        if ((lead & 0xC0) == 0x80) {
            continue;  // a continuation byte: the lead byte lies further back
        }
        const std::size_t need = lead >= 0xC2 && lead <= 0xDF   ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                : 0;
        if (need <= back) {
            return 0;
        }
        if (back >= 2) {
            // The second byte of the shortest forms, surrogates and code points past U+10FFFF
            // could never follow.
            const auto second = static_cast<unsigned char>(bytes[size - back + 1]);
            const bool fits = lead == 0xE0   ? second >= 0xA0
                              : lead == 0xED ? second <= 0x9F
                              : lead == 0xF0 ? second >= 0x90
                              : lead == 0xF4 ? second <= 0x8F
                                             : true;
            if (!fits) {
                return 0;
            }
        }
        return back;
    }
    return 0;
}

std::string Utf16ToHostBytes(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    WalkUtf16(
        utf16, [&](char32_t cp) { AppendUtf8(out, cp); },
        [&](char16_t c) {
            if ((c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) || c == kEscapedBackslash) {
                out.push_back(static_cast<char>(c - kEscapeBase));
            } else {
                out.push_back('?');
            }
        });
    return out;
}

}  // namespace platform
