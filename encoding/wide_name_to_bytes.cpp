#include "encoding/wide_name_to_bytes.h"

namespace {

// The bytes a faithful two-byte encoding of `name` must write, terminator included.
std::int64_t ExpectedByteCount(const char16_t* name) {
    std::int64_t count = 1;
    if (name == nullptr) {
        return count;
    }
    for (const char16_t* c = name; *c != u'\0'; ++c) {
        count += *c <= 0xFF ? 1 : 2;
    }
    return count;
}

}  // namespace

void WideNameToBytes(char* dest, const char16_t* name, std::int32_t destCapacity) {
    const std::int64_t expected = ExpectedByteCount(name);
    for (const std::int32_t codePage : {936, 950}) {
        if (WideToBytes(dest, name, destCapacity, codePage) == expected) {
            return;
        }
    }
    // Neither Chinese code page represents the name: keep code page 1's bytes as they come.
    WideToBytes(dest, name, destCapacity, 1);
}
