#include "platform/name_converter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "platform/ascii_fold.h"
#include "platform/code_pages.h"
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

// The control bytes that IBM's tables swap (0x1A, 0x1C and 0x7F read as U+001C, U+007F and
// U+001A): in a name each stands for itself, as every other ASCII byte does. No row takes a byte
// below 0x40 as a trail byte, so each is always a character of its own.
constexpr bool IsSwappedControl(unsigned c) {
    return c == 0x1A || c == 0x1C || c == 0x7F;
}

// The pairs of `table` that read as a character whose bytes are another pair (in
// windows-950-2000, A2 CC and A4 51 are both U+5341, which writes back as A4 51). Read as that
// character, two names would merge into one, so these pairs stand for their bytes instead.
std::vector<std::uint16_t> PairsThatDoNotWriteBack(UConverter* table, const CodePageRow& row) {
    std::vector<std::uint16_t> pairs;
    if (!row.HasTwoByteCharacters()) {
        return pairs;
    }
    // The table's own callbacks write escapes; for this reading a pair either maps or stops.
    UConverterToUCallback toCallback = nullptr;
    const void* toContext = nullptr;
    UConverterFromUCallback fromCallback = nullptr;
    const void* fromContext = nullptr;
    ucnv_getToUCallBack(table, &toCallback, &toContext);
    ucnv_getFromUCallBack(table, &fromCallback, &fromContext);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(table, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(table, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        if (!row.IsLead(static_cast<unsigned char>(lead))) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFF; ++trail) {
            if (!row.IsTrail(static_cast<unsigned char>(trail))) {
                continue;
            }
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            UChar unit[4];
            status = U_ZERO_ERROR;
            if (ucnv_toUChars(table, unit, 4, pair, 2, &status) != 1 || U_FAILURE(status)) {
                continue;  // not mapped: its bytes stand for themselves anyway
            }
            char back[8];
            status = U_ZERO_ERROR;
            const std::int32_t n = ucnv_fromUChars(table, back, 8, unit, 1, &status);
            if (U_FAILURE(status) || n != 2 || back[0] != pair[0] || back[1] != pair[1]) {
                pairs.push_back(static_cast<std::uint16_t>((lead << 8) | trail));
            }
        }
    }
    status = U_ZERO_ERROR;
    ucnv_setToUCallBack(table, toCallback, toContext, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(table, fromCallback, fromContext, nullptr, nullptr, &status);
    ucnv_resetToUnicode(table);
    ucnv_resetFromUnicode(table);
    return pairs;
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

// Appends the bytes of `name` through `table`; false when ICU fails.
bool WriteThrough(UConverter* table, std::u16string_view name, std::string& bytes) {
    if (name.empty()) {
        return true;
    }
    const std::size_t start = bytes.size();
    bytes.resize(start + name.size() * 2 + 4);
    for (;;) {
        ucnv_resetFromUnicode(table);
        UErrorCode status = U_ZERO_ERROR;
        char* target = bytes.data() + start;
        const UChar* source = name.data();
        ucnv_fromUnicode(table, &target, bytes.data() + bytes.size(), &source,
                         name.data() + name.size(), nullptr, true, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            bytes.resize(start + (bytes.size() - start) * 2);
            continue;
        }
        bytes.resize(U_SUCCESS(status) ? static_cast<std::size_t>(target - bytes.data()) : start);
        return U_SUCCESS(status);
    }
}

}  // namespace

struct NameConverter::Tables {
    // ICU converters keep state between calls and are not safe to share between threads; one
    // converter serves the whole process (installed_name_converter.h), so every conversion
    // holds this for its length.
    std::mutex mutex;
    // Set by the from-Unicode callback of every table; cleared before each conversion.
    bool unrepresentable = false;

    // One row's table, opened when a name of its code page is first converted.
    struct Table {
        bool tried = false;
        ConverterHandle converter;
        bool duplicatesRead = false;
        std::vector<std::uint16_t> duplicates;  // sorted
    };
    std::array<Table, kCodePageRows.size()> tables;

    // The table of `row`; null when ICU cannot open it.
    Table* Open(const CodePageRow& row) {
        Table& table = tables[static_cast<std::size_t>(&row - kCodePageRows.data())];
        if (!table.tried) {
            table.tried = true;
            table.converter = OpenNameTable(row.icuTable, &unrepresentable);
        }
        return table.converter ? &table : nullptr;
    }

    // Read when a name of the row first holds a byte above 0x7F: it takes a few milliseconds.
    const std::vector<std::uint16_t>& Duplicates(Table& table, const CodePageRow& row) {
        if (!table.duplicatesRead) {
            table.duplicatesRead = true;
            table.duplicates = PairsThatDoNotWriteBack(table.converter.get(), row);
        }
        return table.duplicates;
    }
};

NameConverter::NameConverter(std::unique_ptr<Tables> tables) : m_tables(std::move(tables)) {}

NameConverter::~NameConverter() = default;

std::unique_ptr<NameConverter> NameConverter::Create() {
    auto tables = std::make_unique<Tables>();
    // The Chinese tables serve most names; without them the program has no name conversions.
    if (tables->Open(CodePageOf(936)) == nullptr || tables->Open(CodePageOf(950)) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<NameConverter>(new NameConverter(std::move(tables)));
}

std::u16string NameConverter::ToName(std::string_view bytes, std::uint32_t codePage) {
    const CodePageRow* row = FindCodePage(codePage);
    if (row == nullptr || row->icuTable == nullptr) {
        return Utf8ToName(bytes);
    }
    if (IsAscii(bytes)) {
        // Every row reads ASCII as itself.
        return std::u16string(bytes.begin(), bytes.end());
    }
    const std::lock_guard lock(m_tables->mutex);
    Tables::Table* table = m_tables->Open(*row);
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes.data());
    if (table == nullptr) {
        // Without its table every byte of the code page stands for itself.
        std::u16string name;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            name.push_back(EscapeOf(raw[i]));
        }
        return name;
    }
    const std::vector<std::uint16_t>& duplicates = m_tables->Duplicates(*table, *row);
    // Pieces between the characters that stand for their bytes are read through the table;
    // the cuts fall between characters, where the table's reading would cut too.
    std::size_t start = 0;
    std::u16string name;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = NameCharLength(raw + i, bytes.size() - i, *row);
        const bool duplicate =
            n == 2 && std::binary_search(duplicates.begin(), duplicates.end(),
                                         static_cast<std::uint16_t>((raw[i] << 8) | raw[i + 1]));
        if (duplicate || (n == 1 && IsSwappedControl(raw[i]))) {
            name += ReadThrough(table->converter.get(), bytes.substr(start, i - start));
            if (duplicate) {
                name.push_back(EscapeOf(raw[i]));
                name.push_back(EscapeOf(raw[i + 1]));
            } else {
                name.push_back(raw[i]);
            }
            start = i + n;
        }
        i += n;
    }
    return name + ReadThrough(table->converter.get(), bytes.substr(start));
}

bool NameConverter::FromName(std::u16string_view name, std::uint32_t codePage, std::string& bytes) {
    const CodePageRow* row = FindCodePage(codePage);
    if (row == nullptr || row->icuTable == nullptr) {
        return NameToUtf8(name, bytes);
    }
    const std::lock_guard lock(m_tables->mutex);
    Tables::Table* table = m_tables->Open(*row);
    bytes.clear();
    if (table == nullptr) {
        return NameToUtf8(name, bytes) && IsAscii(bytes);
    }
    m_tables->unrepresentable = false;
    bool complete = true;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsSwappedControl(name[i])) {
            continue;
        }
        complete =
            WriteThrough(table->converter.get(), name.substr(start, i - start), bytes) && complete;
        if (i < name.size()) {
            bytes.push_back(static_cast<char>(name[i]));
        }
        start = i + 1;
    }
    return complete && !m_tables->unrepresentable;
}

}  // namespace platform
