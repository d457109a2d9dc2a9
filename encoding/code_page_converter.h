#pragma once

// The program's one code page converter, over the platform's multi-language service. Code
// outside this folder converts only through BytesToWide and WideToBytes, each of which sets
// the code page and converts one NUL-terminated text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/multi_language.h"
#include "platform/name_converter.h"

namespace encoding {

class CCodePageConverter {
  public:
    // Starts on the ANSI code page and asks the platform for the service; without one, every
    // conversion gives an empty, terminated text.
    CCodePageConverter();
    // Uses `service`, which may be null.
    explicit CCodePageConverter(std::unique_ptr<platform::MultiLanguage> service);
    ~CCodePageConverter();
    CCodePageConverter(const CCodePageConverter&) = delete;
    CCodePageConverter& operator=(const CCodePageConverter&) = delete;

    // Any value is accepted; the next conversion uses it. Always returns 1.
    std::int32_t SetCodePage(std::uint32_t codePage);

    // Converts `sourceLength` bytes of `source` and the byte after them, which is normally its
    // terminator (a length of 0 or below stands for the text up to its NUL), into `dest` of
    // `destCapacity` wide characters. Returns the characters written, terminator included.
    // The result is always terminated within the capacity: a text that does not fit keeps the
    // whole characters that fit before the terminator.
    std::int32_t ConvertToUnicode(const char* source, std::int32_t sourceLength, char16_t* dest,
                                  std::int32_t destCapacity);
    // The same from wide text to bytes; `sourceLength` and the result count characters and
    // bytes respectively. A character the code page cannot represent is written as '?'.
    std::int32_t ConvertFromUnicode(const char16_t* source, std::int32_t sourceLength, char* dest,
                                    std::int32_t destCapacity);

    // Converts exactly `sourceSize` bytes of `source` (nothing is added after them and no NUL
    // ends them) into at most `destCapacity` wide characters, stopping before the first
    // character that does not fit. Tells the bytes consumed and the characters written, so a
    // long text can be converted a stretch at a time.
    struct Part {
        std::size_t consumed = 0;
        std::size_t written = 0;
    };
    Part ConvertPartToUnicode(const char* source, std::size_t sourceSize, char16_t* dest,
                              std::size_t destCapacity);

    // The lossless name conversions (platform/name_converter.h), opened at the first use; null
    // when ICU cannot provide them.
    platform::NameConverter* NameConversions();

  private:
    std::uint32_t m_nCodePage;
    std::unique_ptr<platform::MultiLanguage> m_pMultiLanguage;
    std::unique_ptr<platform::NameConverter> m_pNameConverter;
    bool m_bNameConverterTried = false;
};

// The single instance. It is built before any static object of a unit that includes this
// header and destroyed after all of them (see ConverterLifetime below). It opens its name
// conversions as it is built and installs them as the process's name converter
// (platform/installed_name_converter.h) for as long as it lives.
extern CCodePageConverter& g_converter;

// Sets the code page of g_converter and converts the byte text `source` into `dest` of
// `destCapacity` wide characters. Returns the characters written, terminator included.
std::int32_t BytesToWide(char16_t* dest, const char* source, std::int32_t destCapacity,
                         std::int32_t codePage);

// Sets the code page of g_converter and converts exactly `sourceSize` bytes of `source` with
// CCodePageConverter::ConvertPartToUnicode.
CCodePageConverter::Part BytesToWidePart(char16_t* dest, std::size_t destCapacity,
                                         const char* source, std::size_t sourceSize,
                                         std::int32_t codePage);

// Sets the code page of g_converter and converts the wide text `source` into `dest` of
// `destCapacity` bytes. Returns the bytes written, terminator included.
std::int32_t WideToBytes(char* dest, const char16_t* source, std::int32_t destCapacity,
                         std::int32_t codePage);

// Name bytes and the names they stand for, through g_converter's lossless name conversions: the
// name that `bytes` read as in `codePage`; and the bytes of `name` into `bytes`, false when the
// code page has no bytes for one of its characters ('?' stands for it). Without the conversions
// every name is empty and no name has bytes.
std::u16string NameBytesToWide(std::string_view bytes, std::uint32_t codePage);
// g_converter's name conversions; null once it is destroyed or where it has none.
platform::NameConverter* NameConversionsOfConverter();
bool WideToNameBytes(std::u16string_view name, std::uint32_t codePage, std::string& bytes);

// A counter shared by every unit that includes this header: the first of these objects to be
// constructed builds g_converter and the last to be destroyed destroys it. Each unit's object
// is defined here, ahead of that unit's own static objects, so it is constructed before them
// and destroyed after them, whatever order the units and libraries were linked in.
class ConverterLifetime {
  public:
    ConverterLifetime() noexcept;
    ~ConverterLifetime();
    ConverterLifetime(const ConverterLifetime&) = delete;
    ConverterLifetime& operator=(const ConverterLifetime&) = delete;
};

static const ConverterLifetime s_converterLifetime;

}  // namespace encoding
