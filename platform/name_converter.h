#pragma once

// Name bytes and the wide names that stand for them, through a code page, without loss. A file
// name made of name bytes must find those bytes again, so a byte that no character of the code
// page takes becomes a code point of its own, the lone surrogate U+DC00 + byte, as undecodable
// host bytes do (text_utf.h); a '\' byte inside such a sequence becomes U+DC5C, so that it is no
// separator. Those code points turn back into their bytes. So every byte string reads as a name
// that writes back to the same bytes, and two different byte strings never read as one name.
//
// Each row of the code page table (code_pages.h) converts through its ICU table, UTF-8 and any
// number without a row as UTF-8. A lead byte takes the byte after it when the row's trail
// ranges hold it, as ICU's tables do (NameCharLength); in UTF-8 no byte below 0x80 is ever part
// of another character. A pair that reads as a character whose bytes are another pair stands
// for its bytes, so that no two names merge.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/code_pages.h"

namespace platform {

// One converter may be used from several threads at once: its conversions take turns.
class NameConverter {
  public:
    // Null when ICU cannot open the 936 or 950 tables; the other rows' tables open when a name
    // of theirs is first converted.
    static std::unique_ptr<NameConverter> Create();
    ~NameConverter();
    NameConverter(const NameConverter&) = delete;
    NameConverter& operator=(const NameConverter&) = delete;

    // The name that `bytes` read as.
    std::u16string ToName(std::string_view bytes, std::uint32_t codePage);
    // The bytes of `name`; false when a character has no bytes in the code page ('?' is written
    // for it). Whether the bytes read back as `name` is for the caller to check.
    bool FromName(std::u16string_view name, std::uint32_t codePage, std::string& bytes);

  private:
    struct Tables;
    explicit NameConverter(std::unique_ptr<Tables> tables);
    std::unique_ptr<Tables> m_tables;
};

// True for the code points that stand for single bytes in names and host names.
constexpr bool IsByteEscape(char16_t unit) {
    return (unit >= 0xDC80 && unit <= 0xDCFF) || unit == 0xDC5C;
}

}  // namespace platform
