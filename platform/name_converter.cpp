#include "platform/name_converter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <iterator>
#include <mutex>

#include "platform/icu_converter.h"

namespace platform {
namespace {

constexpr char16_t EscapeOf(unsigned char byte) {
    return byte >= 0x80 ? static_cast<char16_t>(0xDC00 + byte)
                        : (byte == '\\' ? char16_t{0xDC5C} : static_cast<char16_t>(byte));
}

// Bytes that no character takes: each stands for itself. ICU hands over a lead byte alone when
// the byte after it cannot follow it (and reads that byte afresh), or a lead and trail byte
// that the table does not map.
void EscapeUndecodable(const void*, UConverterToUnicodeArgs* args, const char* codeUnits,
                       int32_t length, UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) {
        return;  // reset, close, clone
    }
    *status = U_ZERO_ERROR;
    for (int32_t i = 0; i < length && U_SUCCESS(*status); ++i) {
        const UChar unit = EscapeOf(static_cast<unsigned char>(codeUnits[i]));
        ucnv_cbToUWriteUChars(args, &unit, 1, 0, status);
    }
}

// The escapes turn back into their bytes; any other character the table cannot write becomes
// '?', and the conversion is marked as not representing the name.
void WriteEscapedBytes(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                       UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    *status = U_ZERO_ERROR;
    char byte = '?';
    if (codePoint >= 0 && codePoint <= 0xFFFF && IsByteEscape(static_cast<char16_t>(codePoint))) {
        byte = static_cast<char>(codePoint - 0xDC00);
    } else {
        *static_cast<bool*>(const_cast<void*>(context)) = true;
    }
    ucnv_cbFromUWriteBytes(args, &byte, 1, 0, status);
}

std::u16string Utf8ToName(std::string_view bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::u16string name;
    name.reserve(bytes.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::uint8_t lead = p[i];
        if (lead < 0x80) {
            name.push_back(lead);
            ++i;
            continue;
        }
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(p, i, length, c);
        if (c < 0) {
            name.push_back(EscapeOf(lead));
            i = start + 1;
        } else if (U_IS_BMP(c)) {
            name.push_back(static_cast<char16_t>(c));
        } else {
            name.push_back(U16_LEAD(c));
            name.push_back(U16_TRAIL(c));
        }
    }
    return name;
}

bool NameToUtf8(std::u16string_view name, std::string& bytes) {
    bytes.clear();
    bytes.reserve(name.size() * 3);
    bool complete = true;
    const auto length = static_cast<std::int32_t>(name.size());
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U16_NEXT(name.data(), i, length, c);
        if (U_IS_SURROGATE(c)) {
            if (IsByteEscape(static_cast<char16_t>(c))) {
                bytes.push_back(static_cast<char>(c - 0xDC00));
            } else {
                bytes.push_back('?');
                complete = false;
            }
            continue;
        }
        std::uint8_t buffer[4];
        std::int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, c);
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return complete;
}

// The Big5 pairs that windows-950-2000 reads as the same character as another pair, which is
// the one it writes back (A2 CC and A4 51 are both U+5341, for one). Read as that character,
// two names would merge into one, so these pairs stand for their bytes instead.
constexpr std::uint16_t kBig5Duplicates[] = {0xA2A4, 0xA2A5, 0xA2A6, 0xA2A7, 0xA2CC,
                                             0xA2CE, 0xF9FA, 0xF9FB, 0xF9FC, 0xF9FD};

bool IsBig5Duplicate(const unsigned char* pair) {
    const auto code = static_cast<std::uint16_t>((pair[0] << 8) | pair[1]);
    return std::find(std::begin(kBig5Duplicates), std::end(kBig5Duplicates), code) !=
           std::end(kBig5Duplicates);
}

ConverterHandle OpenNameTable(const char* name, bool* unrepresentable) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterHandle converter(ucnv_open(name, &status));
    if (U_FAILURE(status) || !converter) {
        return nullptr;
    }
    ucnv_setToUCallBack(converter.get(), EscapeUndecodable, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), WriteEscapedBytes, unrepresentable, nullptr, nullptr,
                          &status);
    ucnv_setFallback(converter.get(), false);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return converter;
}

// The name that `bytes` read as through one of the tables.
std::u16string ReadThrough(UConverter* table, std::string_view bytes) {
    // A byte gives at most one unit, whether it is part of a character or stands for itself;
    // the slack covers a table that maps a pair outside the BMP.
    std::u16string name(bytes.size() * 2 + 2, u'\0');
    ucnv_resetToUnicode(table);
    UErrorCode status = U_ZERO_ERROR;
    UChar* target = name.data();
    const char* source = bytes.data();
    ucnv_toUnicode(table, &target, name.data() + name.size(), &source, bytes.data() + bytes.size(),
                   nullptr, true, &status);
    if (U_FAILURE(status)) {
        // Not expected with the room above; every byte then stands for itself.
        name.clear();
        for (const char b : bytes) {
            name.push_back(EscapeOf(static_cast<unsigned char>(b)));
        }
        return name;
    }
    name.resize(static_cast<std::size_t>(target - name.data()));
    return name;
}

}  // namespace

std::size_t NameCharLength(const unsigned char* bytes, std::size_t size, std::uint32_t codePage) {
    if (size >= 2 && (codePage == 936 || codePage == 950) && bytes[0] >= 0x81 && bytes[0] <= 0xFE) {
        const unsigned char trail = bytes[1];
        if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE)) {
            return 2;
        }
    }
    return 1;
}

struct NameConverter::Tables {
    // ICU converters keep state between calls and are not safe to share between threads; one
    // converter serves the whole process (installed_name_converter.h), so every conversion
    // holds this for its length.
    std::mutex mutex;
    // Set by the from-Unicode callback of either table; cleared before each conversion.
    bool unrepresentable = false;
    ConverterHandle gbk;
    ConverterHandle big5;

    UConverter* For(std::uint32_t codePage) const {
        return codePage == 936 ? gbk.get() : codePage == 950 ? big5.get() : nullptr;
    }
};

NameConverter::NameConverter(std::unique_ptr<Tables> tables) : m_tables(std::move(tables)) {}

NameConverter::~NameConverter() = default;

std::unique_ptr<NameConverter> NameConverter::Create() {
    auto tables = std::make_unique<Tables>();
    tables->gbk = OpenNameTable(IcuTableName(936), &tables->unrepresentable);
    tables->big5 = OpenNameTable(IcuTableName(950), &tables->unrepresentable);
    if (!tables->gbk || !tables->big5) {
        return nullptr;
    }
    return std::unique_ptr<NameConverter>(new NameConverter(std::move(tables)));
}

std::u16string NameConverter::ToName(std::string_view bytes, std::uint32_t codePage) {
    const std::lock_guard lock(m_tables->mutex);
    UConverter* table = m_tables->For(codePage);
    if (table == nullptr) {
        return Utf8ToName(bytes);
    }
    if (codePage == 950) {
        // Pieces between duplicate pairs are read through the table, the pairs as their bytes;
        // the cuts fall between characters, where the table's reading would cut too.
        const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
        std::size_t start = 0;
        std::u16string name;
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t n = NameCharLength(raw + i, bytes.size() - i, codePage);
            if (n == 2 && IsBig5Duplicate(raw + i)) {
                name += ReadThrough(table, bytes.substr(start, i - start));
                name.push_back(EscapeOf(raw[i]));
                name.push_back(EscapeOf(raw[i + 1]));
                start = i + 2;
            }
            i += n;
        }
        if (start > 0) {
            return name + ReadThrough(table, bytes.substr(start));
        }
    }
    return ReadThrough(table, bytes);
}

bool NameConverter::FromName(std::u16string_view name, std::uint32_t codePage, std::string& bytes) {
    const std::lock_guard lock(m_tables->mutex);
    UConverter* table = m_tables->For(codePage);
    if (table == nullptr) {
        return NameToUtf8(name, bytes);
    }
    bytes.assign(name.size() * 2 + 4, '\0');
    for (;;) {
        m_tables->unrepresentable = false;
        ucnv_resetFromUnicode(table);
        UErrorCode status = U_ZERO_ERROR;
        char* target = bytes.data();
        const UChar* source = name.data();
        ucnv_fromUnicode(table, &target, bytes.data() + bytes.size(), &source,
                         name.data() + name.size(), nullptr, true, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            bytes.assign(bytes.size() * 2, '\0');
            continue;
        }
        bytes.resize(U_SUCCESS(status) ? static_cast<std::size_t>(target - bytes.data()) : 0);
        return U_SUCCESS(status) && !m_tables->unrepresentable;
    }
}

}  // namespace platform
