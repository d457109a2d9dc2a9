#include "encoding/code_page_converter.h"

#include <algorithm>
#include <string>

#include "encoding/empty_text.h"
#include "platform/settings.h"

namespace encoding {

namespace {

// The longest text converted in one call; the n + 1 sizes below must stay within 32 bits.
constexpr std::size_t kMaxTextLength = 0x7ffffffe;

template <typename Ch>
std::uint32_t TextLength(const Ch* source, std::int32_t sourceLength) {
    if (sourceLength > 0) {
        return static_cast<std::uint32_t>(sourceLength);
    }
    return static_cast<std::uint32_t>(
        std::min(std::char_traits<Ch>::length(source), kMaxTextLength));
}

// One conversion with the terminator rule: the source is converted with the unit after it, so
// the result carries its own terminator. When that result is cut short by the capacity, the
// text is converted again into one unit less and terminated here, so the caller never gets an
// unterminated buffer and the count stays the true number of units written.
template <typename From, typename To, typename Service>
std::int32_t ConvertTerminated(Service&& service, const From* source, std::int32_t sourceLength,
                               To* dest, std::int32_t destCapacity) {
    static constexpr From kEmpty[1] = {};
    if (source == nullptr) {
        source = kEmpty;
    }
    const std::uint32_t n = TextLength(source, sourceLength);
    const auto capacity = static_cast<std::uint32_t>(destCapacity);

    std::uint32_t sourceSize = n + 1;
    std::uint32_t destSize = capacity;
    service(source, &sourceSize, dest, &destSize);
    std::uint32_t written = std::min(destSize, capacity);
    if (written > 0 && dest[written - 1] == To{}) {
        return static_cast<std::int32_t>(written);
    }

    sourceSize = n;
    destSize = capacity - 1;
    service(source, &sourceSize, dest, &destSize);
    written = std::min(destSize, capacity - 1);
    dest[written] = To{};
    return static_cast<std::int32_t>(written + 1);
}

// One of the service's two conversions, from `From` text to `To` text.
template <typename From, typename To>
using ServiceConversion = long (platform::MultiLanguage::*)(std::uint32_t*, std::uint32_t,
                                                            const From*, std::uint32_t*, To*,
                                                            std::uint32_t*);

// Converts through `conversion` of `service` on `codePage`; without a service, or without
// room, the result is an empty, terminated text.
template <typename From, typename To>
std::int32_t ConvertThrough(platform::MultiLanguage* service,
                            ServiceConversion<From, To> conversion, std::uint32_t codePage,
                            const From* source, std::int32_t sourceLength, To* dest,
                            std::int32_t destCapacity) {
    if (service == nullptr || dest == nullptr || destCapacity <= 0) {
        return EmptyText(dest, destCapacity);
    }
    auto convert = [&](const From* from, std::uint32_t* fromSize, To* to, std::uint32_t* toSize) {
        // A mode word of 0 makes every call a fresh conversion.
        std::uint32_t mode = 0;
        (service->*conversion)(&mode, codePage, from, fromSize, to, toSize);
    };
    return ConvertTerminated(convert, source, sourceLength, dest, destCapacity);
}

}  // namespace

CCodePageConverter::CCodePageConverter() : CCodePageConverter(platform::CreateMultiLanguage()) {}

CCodePageConverter::CCodePageConverter(std::unique_ptr<platform::MultiLanguage> service)
    : m_nCodePage(platform::AnsiCodePage()), m_pMultiLanguage(std::move(service)) {}

CCodePageConverter::~CCodePageConverter() = default;

std::int32_t CCodePageConverter::SetCodePage(std::uint32_t codePage) {
    m_nCodePage = codePage;
    return 1;
}

platform::NameConverter* CCodePageConverter::NameConversions() {
    if (!m_bNameConverterTried) {
        m_bNameConverterTried = true;
        m_pNameConverter = platform::NameConverter::Create();
    }
    return m_pNameConverter.get();
}

std::int32_t CCodePageConverter::ConvertToUnicode(const char* source, std::int32_t sourceLength,
                                                  char16_t* dest, std::int32_t destCapacity) {
    return ConvertThrough(m_pMultiLanguage.get(), &platform::MultiLanguage::ConvertStringToUnicode,
                          m_nCodePage, source, sourceLength, dest, destCapacity);
}

CCodePageConverter::Part CCodePageConverter::ConvertPartToUnicode(const char* source,
                                                                  std::size_t sourceSize,
                                                                  char16_t* dest,
                                                                  std::size_t destCapacity) {
    if (m_pMultiLanguage == nullptr || source == nullptr || dest == nullptr || sourceSize == 0 ||
        destCapacity == 0) {
        return {};
    }
    // The service counts in 32 bits; a longer stretch is converted in the next call.
    auto size = static_cast<std::uint32_t>(std::min<std::size_t>(sourceSize, kMaxTextLength));
    auto capacity = static_cast<std::uint32_t>(std::min<std::size_t>(destCapacity, kMaxTextLength));
    std::uint32_t mode = 0;
    m_pMultiLanguage->ConvertStringToUnicode(&mode, m_nCodePage, source, &size, dest, &capacity);
    return {size, std::min<std::size_t>(capacity, destCapacity)};
}

std::int32_t CCodePageConverter::ConvertFromUnicode(const char16_t* source,
                                                    std::int32_t sourceLength, char* dest,
                                                    std::int32_t destCapacity) {
    return ConvertThrough(m_pMultiLanguage.get(),
                          &platform::MultiLanguage::ConvertStringFromUnicode, m_nCodePage, source,
                          sourceLength, dest, destCapacity);
}

}  // namespace encoding
