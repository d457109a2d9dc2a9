// The table of code pages: each row's byte ranges against its ICU table, what the ranges say of
// ASCII letters and 0x5C, and the settings that name a row.

#include "platform/code_pages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

using platform::CodePageRow;
using platform::kCodePageRows;

struct Closer {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// Set by the callback below when ICU hands over two bytes as one unmapped sequence.
thread_local bool t_pairHandedOver = false;

void NotePair(const void*, UConverterToUnicodeArgs* args, const char*, int32_t length,
              UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    *status = U_ZERO_ERROR;
    t_pairHandedOver = t_pairHandedOver || length == 2;
    const UChar replacement[2] = {0xFFFD, 0xFFFD};
    ucnv_cbToUWriteUChars(args, replacement, length, 0, status);
}

// Whether ICU reads `lead` and `trail` as one sequence: no unit of its output comes from the
// trail byte alone, or it hands both bytes over together as a sequence it cannot map.
bool IcuReadsAsOne(UConverter* converter, unsigned char lead, unsigned char trail) {
    const char source[3] = {static_cast<char>(lead), static_cast<char>(trail), 'A'};
    UChar out[8];
    std::int32_t offsets[8];
    ucnv_resetToUnicode(converter);
    UChar* target = out;
    const char* from = source;
    UErrorCode status = U_ZERO_ERROR;
    t_pairHandedOver = false;
    ucnv_toUnicode(converter, &target, out + 8, &from, source + 3, offsets, true, &status);
    for (std::ptrdiff_t i = 0; i < target - out; ++i) {
        if (offsets[i] == 1) {
            return t_pairHandedOver;
        }
    }
    return true;
}

std::string RowName(const testing::TestParamInfo<CodePageRow>& info) {
    return "CodePage" + std::to_string(info.param.number);
}

class CodePageRowTest : public testing::TestWithParam<CodePageRow> {};

// A name is cut only where NameCharLength steps, so it must step exactly as ICU reads.
TEST_P(CodePageRowTest, StepsOverCharactersAsItsIcuTableReadsThem) {
    const CodePageRow& row = GetParam();
    if (row.icuTable == nullptr) {
        EXPECT_FALSE(row.HasTwoByteCharacters()) << "UTF-8 steps no pairs";
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, Closer> converter(ucnv_open(row.icuTable, &status));
    ASSERT_TRUE(U_SUCCESS(status) && converter) << row.icuTable;
    ucnv_setToUCallBack(converter.get(), NotePair, nullptr, nullptr, nullptr, &status);
    int mismatches = 0;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0x01; trail <= 0xFF; ++trail) {
            const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                           static_cast<unsigned char>(trail)};
            // A single byte before a pair that the next byte starts is no pair of its own.
            if (!row.IsLead(pair[0]) && row.IsLead(pair[1])) {
                continue;
            }
            const bool one = platform::NameCharLength(pair, 2, row) == 2;
            if (one != IcuReadsAsOne(converter.get(), pair[0], pair[1]) && ++mismatches <= 5) {
                ADD_FAILURE() << std::hex << "pair " << lead << " " << trail << ": table says "
                              << (one ? "one character" : "two");
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_P(CodePageRowTest, IsFoundByItsNumber) {
    EXPECT_EQ(platform::FindCodePage(GetParam().number)->icuTable, GetParam().icuTable);
    EXPECT_EQ(platform::CodePageOfSetting(std::to_string(GetParam().number)), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodePageRowTest, testing::ValuesIn(kCodePageRows), RowName);

struct TrailRow {
    const char* name;
    std::uint32_t codePage;
    bool letter;
    bool backslash;
};

using test_support::PrintTo;

class TrailBytesTest : public testing::TestWithParam<TrailRow> {};

TEST_P(TrailBytesTest, SayWhetherATrailByteCanBeALetterOrABackslash) {
    const CodePageRow& row = platform::CodePageOf(GetParam().codePage);
    EXPECT_EQ(row.TrailMayBeAsciiLetter(), GetParam().letter);
    EXPECT_EQ(row.TrailMayBeBackslash(), GetParam().backslash);
}

INSTANTIATE_TEST_SUITE_P(Rows, TrailBytesTest,
                         testing::Values(TrailRow{"Gbk", 936, true, true},
                                         TrailRow{"Big5", 950, true, true},
                                         TrailRow{"ShiftJis", 932, true, true},
                                         TrailRow{"Korean", 949, true, true},
                                         TrailRow{"Utf8", 65001, false, false},
                                         TrailRow{"WesternDos", 850, false, false},
                                         TrailRow{"Cyrillic", 866, false, false}),
                         test_support::RowName());

TEST(CodePageTable, NamesChooseChineseFirstAndEachPlaceOnce) {
    std::vector<int> places;
    for (const CodePageRow& row : kCodePageRows) {
        if (row.namePlace != 0) {
            places.push_back(row.namePlace);
        }
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(platform::CodePageOf(65001).namePlace, 1);
    EXPECT_EQ(platform::CodePageOf(950).namePlace, 2);
    // 936 settles the choice when nothing else does.
    EXPECT_EQ(platform::CodePageOf(936).namePlace, 6);
}

struct SettingRow {
    const char* name;
    const char* text;
    std::optional<std::uint32_t> codePage;
};

class CodePageSettingTest : public testing::TestWithParam<SettingRow> {};

TEST_P(CodePageSettingTest, NamesARowOrNothing) {
    EXPECT_EQ(platform::CodePageOfSetting(GetParam().text), GetParam().codePage);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CodePageSettingTest,
    testing::Values(SettingRow{"ShiftJis", "932", 932}, SettingRow{"Cyrillic", "866", 866},
                    SettingRow{"ConverterPageOne", "1", 1}, SettingRow{"NoRow", "1251", {}},
                    SettingRow{"Zero", "0", {}}, SettingRow{"Empty", "", {}},
                    SettingRow{"Letters", "utf8", {}}, SettingRow{"Signed", "+936", {}},
                    SettingRow{"Spaced", "936 ", {}}),
    test_support::RowName());

}  // namespace
