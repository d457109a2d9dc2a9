#include "platform/host_name_key.h"

#include <gtest/gtest.h>

#include <compare>
#include <string>
#include <vector>

#include "platform/ascii_fold.h"
#include "tests/support/row_name.h"
#include "tests/support/text_dump.h"

namespace {

using test_support::HexBytes;
using test_support::PrintTo;

// How the keys of the offsets 0 and 8 order two names, as the enumeration's sort reads them.
std::strong_ordering KeyOrder(std::string_view a, std::string_view b) {
    if (const auto first = platform::HostNameKey(a, 0) <=> platform::HostNameKey(b, 0);
        first != 0) {
        return first;
    }
    return platform::HostNameKey(a, 8) <=> platform::HostNameKey(b, 8);
}

// Keys that differ must order as HostNameLess does; keys that tie leave it to HostNameLess.
void ExpectKeysAgree(std::string_view a, std::string_view b) {
    const std::strong_ordering keys = KeyOrder(a, b);
    if (keys < 0) {
        EXPECT_TRUE(platform::HostNameLess(a, b)) << HexBytes(a) << " / " << HexBytes(b);
    } else if (keys > 0) {
        EXPECT_TRUE(platform::HostNameLess(b, a)) << HexBytes(a) << " / " << HexBytes(b);
    }
}

struct KeyRow {
    const char* name;
    std::string a;
    std::string b;
    bool keysDecide;  // the keys differ, so the sort never reads the names
};

class HostNameKeyTest : public testing::TestWithParam<KeyRow> {};

TEST_P(HostNameKeyTest, KeysThatDifferOrderAsTheNamesDo) {
    const KeyRow& row = GetParam();
    EXPECT_EQ(KeyOrder(row.a, row.b) != 0, row.keysDecide);
    ExpectKeysAgree(row.a, row.b);
    ExpectKeysAgree(row.b, row.a);
}

using namespace std::string_literals;

const KeyRow kKeyRows[] = {
    {"LettersFoldToUpperCase", "readme.txt", "README.TXT", false},
    // '_' (0x5F) lies between the upper and the lower case letters: after 'Z' once folded.
    {"UnderscoreAfterFoldedLetters", "_a", "za", true},
    {"BacktickAfterFoldedLetters", "`", "z", true},
    {"BraceAfterUnderscore", "{", "_", true},
    {"HighBytesAfterAscii", "\x80", "\x7F", true},
    {"FFIsTheLast", "\xFF", "\xFE\xFF", true},
    {"ShorterFirst", "ab", "abc", true},
    {"ShorterFirstBeforeAControlByte", "ab", "ab\x01", true},
    // A name that ends ties with one that goes on with a NUL byte: the names decide.
    {"EndTiesWithNul", "ab", "ab\0"s, false},
    {"DifferAtTheEighthByte", "abcdefgA", "abcdefgB", true},
    {"DifferAtTheNinthByte", "abcdefghA", "abcdefghB", true},
    {"EndAtTheEighthByte", "abcdefgh", "abcdefgh.txt", true},
    {"DifferAtTheSixteenthByte", "file000000000.tA", "file000000000.tB", true},
    {"DifferPastTheKeys", "file000000000.txA", "file000000000.txB", false},
    {"CaseOnlyPastTheKeys", "file000000000.txt", "FILE000000000.TXT", false},
    // Host names fold byte by byte: a letter after a high byte folds too.
    {"LetterAfterAHighByteFolds", "\xD6\x61", "\xD6\x41", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, HostNameKeyTest, testing::ValuesIn(kKeyRows),
                         test_support::RowName());

// Every pair of names made of the bytes where folding and byte order part ways, each at the
// first byte, around the end of the first key and around the end of the second.
TEST(HostNameKey, AgreesWithTheNameOrderOnEveryTrickyByte) {
    const std::string tricky = "\x00\x01@AZ[_`az{\x7F\x80\xFE\xFF"s;
    std::vector<std::string> names;
    for (const std::size_t at : {0, 7, 8, 15, 16}) {
        for (const char byte : tricky) {
            for (const std::size_t tail : {0, 1}) {
                std::string name(at, 'm');
                name.push_back(byte);
                name.append(tail, 'M');
                names.push_back(name);
            }
        }
        names.emplace_back(at, 'm');
    }
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            ExpectKeysAgree(a, b);
        }
    }
}

}  // namespace
