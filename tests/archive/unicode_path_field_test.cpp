// Info-ZIP's Unicode Path extra field: its UTF-8 name counts only beside the stored name whose
// CRC-32 it holds.

#include "archive/unicode_path_field.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/support/row_name.h"

namespace {

using test_support::PrintTo;

// 表示.txt in Shift-JIS, as Info-ZIP's zip stores it, and in UTF-8, as its field holds it.
const std::string kStored = "\x95\x5C\x8E\xA6.txt";
const std::string kUtf8 = "\xE8\xA1\xA8\xE7\xA4\xBA.txt";

std::uint32_t Crc(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A block of the extra field: header, size, data.
std::string Block(std::uint16_t header, const std::string& data) {
    return std::string{static_cast<char>(header & 0xFF), static_cast<char>(header >> 8),
                       static_cast<char>(data.size() & 0xFF), static_cast<char>(data.size() >> 8)} +
           data;
}

std::string PathData(char version, std::uint32_t crc, const std::string& name) {
    std::string data(1, version);
    for (int shift = 0; shift < 32; shift += 8) {
        data.push_back(static_cast<char>((crc >> shift) & 0xFF));
    }
    return data + name;
}

struct FieldRow {
    const char* name;
    std::string extra;
    std::optional<std::string> path;
};

class UnicodePathFieldTest : public testing::TestWithParam<FieldRow> {};

TEST_P(UnicodePathFieldTest, GivesTheNameOnlyWhereItsCrcMatches) {
    const auto path = archive::UnicodePathOf(GetParam().extra, kStored);
    EXPECT_EQ(path ? std::optional<std::string>(std::string(*path)) : std::nullopt,
              GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, UnicodePathFieldTest,
    testing::Values(
        FieldRow{"Matching", Block(0x7075, PathData(1, Crc(kStored), kUtf8)), kUtf8},
        // Written beside another stored name: a tool renamed the entry since.
        FieldRow{"StaleCrc", Block(0x7075, PathData(1, Crc("other.txt"), kUtf8)), std::nullopt},
        FieldRow{"OtherVersion", Block(0x7075, PathData(2, Crc(kStored), kUtf8)), std::nullopt},
        // Info-ZIP's time and Unix blocks come first.
        FieldRow{"AfterOtherBlocks",
                 Block(0x5455, std::string("\x03\x01\x02\x03\x04", 5)) +
                     Block(0x7875, std::string("\x01\x04\xE8\x03\x00\x00", 6)) +
                     Block(0x7075, PathData(1, Crc(kStored), kUtf8)),
                 kUtf8},
        FieldRow{"CutShort", Block(0x7075, PathData(1, Crc(kStored), kUtf8)).substr(0, 12),
                 std::nullopt},
        FieldRow{"EmptyName", Block(0x7075, PathData(1, Crc(kStored), "")), std::nullopt},
        FieldRow{"NoField", Block(0x5455, std::string("\x01\x01\x02\x03\x04", 5)), std::nullopt},
        FieldRow{"NoExtraField", "", std::nullopt}),
    test_support::RowName());

}  // namespace
