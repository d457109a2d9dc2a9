#include <memory>

#include "encoding/code_page_converter.h"
#include "encoding/empty_text.h"
#include "platform/installed_name_converter.h"

namespace encoding {

namespace {

// Storage that needs no constructor of its own, so g_converter below is bound during constant
// initialisation, before any unit's dynamic initialisers run. The converter inside is built
// and destroyed by the ConverterLifetime counter.
union ConverterStorage {
    constexpr ConverterStorage() noexcept : unused{} {}
    ~ConverterStorage() {}
    char unused;
    CCodePageConverter converter;
};

enum class ConverterState { NotBuilt, Live, Ended };

constinit ConverterStorage s_storage;
constinit int s_lifetimeCount = 0;
constinit ConverterState s_state = ConverterState::NotBuilt;

// Builds the converter on first need. A conversion reached before any including unit was
// initialised (through a unit that does not include the header) still finds it built; one
// reached after it was destroyed finds none and gets an empty text instead of a dead object.
bool ConverterAvailable() {
    if (s_state == ConverterState::NotBuilt) {
        std::construct_at(&s_storage.converter);
        s_state = ConverterState::Live;
        // Its name conversions serve the platform's file output too: one set of tables for
        // every name of the process.
        platform::InstallNameConverter(s_storage.converter.NameConversions());
    }
    return s_state == ConverterState::Live;
}

}  // namespace

constinit CCodePageConverter& g_converter = s_storage.converter;

ConverterLifetime::ConverterLifetime() noexcept {
    ++s_lifetimeCount;
    ConverterAvailable();
}

ConverterLifetime::~ConverterLifetime() {
    if (--s_lifetimeCount == 0 && s_state == ConverterState::Live) {
        platform::RemoveNameConverter(s_storage.converter.NameConversions());
        std::destroy_at(&s_storage.converter);
        s_state = ConverterState::Ended;
    }
}

std::int32_t BytesToWide(char16_t* dest, const char* source, std::int32_t destCapacity,
                         std::int32_t codePage) {
    if (!ConverterAvailable()) {
        return EmptyText(dest, destCapacity);
    }
    g_converter.SetCodePage(static_cast<std::uint32_t>(codePage));
    return g_converter.ConvertToUnicode(source, 0, dest, destCapacity);
}

CCodePageConverter::Part BytesToWidePart(char16_t* dest, std::size_t destCapacity,
                                         const char* source, std::size_t sourceSize,
                                         std::int32_t codePage) {
    if (!ConverterAvailable()) {
        return {};
    }
    g_converter.SetCodePage(static_cast<std::uint32_t>(codePage));
    return g_converter.ConvertPartToUnicode(source, sourceSize, dest, destCapacity);
}

std::int32_t WideToBytes(char* dest, const char16_t* source, std::int32_t destCapacity,
                         std::int32_t codePage) {
    if (!ConverterAvailable()) {
        return EmptyText(dest, destCapacity);
    }
    g_converter.SetCodePage(static_cast<std::uint32_t>(codePage));
    return g_converter.ConvertFromUnicode(source, 0, dest, destCapacity);
}

std::u16string NameBytesToWide(std::string_view bytes, std::uint32_t codePage) {
    platform::NameConverter* names = ConverterAvailable() ? g_converter.NameConversions() : nullptr;
    return names != nullptr ? names->ToName(bytes, codePage) : std::u16string();
}

platform::NameConverter* NameConversionsOfConverter() {
    return ConverterAvailable() ? g_converter.NameConversions() : nullptr;
}

bool WideToNameBytes(std::u16string_view name, std::uint32_t codePage, std::string& bytes) {
    platform::NameConverter* names = ConverterAvailable() ? g_converter.NameConversions() : nullptr;
    if (names == nullptr) {
        bytes.clear();
        return false;
    }
    return names->FromName(name, codePage, bytes);
}

}  // namespace encoding
