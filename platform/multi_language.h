#pragma once

// The multi-language service: code page conversions of byte text to and from UTF-16 on ICU.
// Each row of the code page table converts through its ICU table (936 is windows-936-2000, 950
// is windows-950-2000, ...); code page 1 and UTF-8 accept anything (valid UTF-8
// decodes as UTF-8, other bytes as Latin-1; wide text encodes as UTF-8). A character the code
// page cannot represent becomes the single byte '?'. Sizes are in and out: on return they hold
// what was really consumed and written.

#include <cstdint>
#include <memory>

namespace platform {

class MultiLanguage {
  public:
    virtual ~MultiLanguage() = default;

    // `sourceSize` in bytes, `destSize` in wide characters.
    virtual long ConvertStringToUnicode(std::uint32_t* mode, std::uint32_t codePage,
                                        const char* source, std::uint32_t* sourceSize,
                                        char16_t* dest, std::uint32_t* destSize) = 0;
    // `sourceSize` in wide characters, `destSize` in bytes.
    virtual long ConvertStringFromUnicode(std::uint32_t* mode, std::uint32_t codePage,
                                          const char16_t* source, std::uint32_t* sourceSize,
                                          char* dest, std::uint32_t* destSize) = 0;
};

// The service object, or null when ICU cannot provide it.
std::unique_ptr<MultiLanguage> CreateMultiLanguage();

}  // namespace platform
