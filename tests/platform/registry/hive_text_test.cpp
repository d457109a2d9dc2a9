/*
 * Tests the text form of a registry hive in both directions. Round-trip rows write a document,
 * compare the exact text and parse it back; reading rows parse looser spellings that the writer
 * would not produce; damaged rows must give no document but a line number and a message. Parser
 * and writer are both told the name of the root key, which stands in the text but not in the paths
 * of the document. Two single tests cover the wrapping of long data and the choice of root.
 */
#include "platform/registry/hive_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/platform/registry/hive_builder.h"
#include "tests/support/row_name.h"

namespace registry_test {
namespace {

using platform::registry::HiveDocument;
using platform::registry::kRegBinary;
using platform::registry::kRegDword;
using platform::registry::kRegSz;
using platform::registry::ParseHiveText;
using platform::registry::WriteHiveText;

constexpr const char* kUser = "HKEY_CURRENT_USER";
// A std::string and not a literal, so that the table can join it to literals with +.
const std::string kRecent = "Software\\Dunmere\\Unzip\\Recent File List";

// A document and its exact text: writing gives the text, reading the text gives the document.
struct RoundTripRow {
    const char* name;
    HiveDocument document;
    std::string text;
};

// Rows print as their names, so CTest lists readable cases.
using test_support::PrintTo;

class HiveRoundTripTest : public testing::TestWithParam<RoundTripRow> {};

// Compares the text before parsing it, so a fault that writer and parser share cannot cancel
// itself out.
TEST_P(HiveRoundTripTest, WritesTheTextAndReadsItBack) {
    const RoundTripRow& row = GetParam();
    EXPECT_EQ(WriteHiveText(row.document, kUser), row.text);
    const auto parsed = ParseHiveText(row.text, kUser);
    // Stops here on a refused text, since the next line dereferences the document. The message
    // gives the parser's own reason.
    ASSERT_TRUE(parsed.document) << "line " << parsed.errorLine << ": " << parsed.error;
    EXPECT_EQ(*parsed.document, row.document);
}

// A dword is held as little-endian bytes: 01 ff 00 00 is written as 0000ff01. With a length other
// than four it falls back to hex with its type number, so two bytes become hex(4):01,02. The type
// number itself is hex as well, so 11 gives hex(b). A string with a line break cannot stand in
// quotes: "a\nb" becomes 61,0a,62,00, with a terminator that the document does not hold and that
// reading takes off again.
INSTANTIATE_TEST_SUITE_P(
    Forms, HiveRoundTripTest,
    testing::Values(
        RoundTripRow{"EmptyHive", Document({}), "REGEDIT4\n"},
        RoundTripRow{"StringWithEscapes",
                     Document({{kRecent, {Sz("File1", "\\My Documents\\say \"hi\".zip")}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\" + kRecent +
                         "]\n\"File1\"=\"\\\\My Documents\\\\say \\\"hi\\\".zip\"\n"},
        RoundTripRow{"EscapesInValueName", Document({{"A", {Sz("a\\\"b", "x")}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"a\\\\\\\"b\"=\"x\"\n"},
        RoundTripRow{"DefaultValue", Document({{"A", {Sz("", "default"), Sz("B", "")}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n@=\"default\"\n\"B\"=\"\"\n"},
        RoundTripRow{"Dword",
                     Document({{"A", {Typed("N", kRegDword, std::string("\x01\xff\0\0", 4))}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"N\"=dword:0000ff01\n"},
        RoundTripRow{"Binary",
                     Document({{"A", {Typed("B", kRegBinary, std::string("\0\xff\x7f", 3))}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex:00,ff,7f\n"},
        RoundTripRow{"EmptyBinary", Document({{"A", {Typed("B", kRegBinary, "")}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex:\n"},
        RoundTripRow{"OtherTypeAsHexN",
                     Document({{"A",
                                {Typed("M", 7, std::string("a\0\0", 3)),
                                 Typed("Q", 11, std::string(8, '\x01'))}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"M\"=hex(7):61,00,00\n"
                     "\"Q\"=hex(b):01,01,01,01,01,01,01,01\n"},
        RoundTripRow{"DwordOfWrongLengthStaysBytes",
                     Document({{"A", {Typed("N", kRegDword, "\x01\x02")}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"N\"=hex(4):01,02\n"},
        RoundTripRow{"StringWithLineBreakAsHex1", Document({{"A", {Sz("S", "a\nb")}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"S\"=hex(1):61,0a,62,00\n"},
        // 软件 / 名字 / 值 in UTF-8.
        RoundTripRow{"Utf8Names",
                     Document({{"Software\\\xE8\xBD\xAF\xE4\xBB\xB6",
                                {Sz("\xE5\x90\x8D\xE5\xAD\x97", "\xE5\x80\xBC")}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\\xE8\xBD\xAF\xE4\xBB\xB6]\n"
                     "\"\xE5\x90\x8D\xE5\xAD\x97\"=\"\xE5\x80\xBC\"\n"},
        RoundTripRow{"RootKeyAndKeyWithoutValues",
                     Document({{"", {Sz("R", "1")}}, {"Empty\\Key", {}}}),
                     "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\"R\"=\"1\"\n\n"
                     "[HKEY_CURRENT_USER\\Empty\\Key]\n"}),
    test_support::RowName());

// Texts written by other hands than ours, and the document they hold.
struct ReadRow {
    const char* name;
    std::string text;
    HiveDocument document;
};

// Rows print as their names, so CTest lists readable cases.

class HiveReadTest : public testing::TestWithParam<ReadRow> {};

// Only reading is checked, because writing these documents would give a different text from the
// one in the row.
TEST_P(HiveReadTest, ReadsTheDocument) {
    const auto parsed = ParseHiveText(GetParam().text, kUser);
    ASSERT_TRUE(parsed.document) << "line " << parsed.errorLine << ": " << parsed.error;
    EXPECT_EQ(*parsed.document, GetParam().document);
}

// When sections of one key merge, the later value wins but the first spelling and place stay:
// "s"="3" changes S and leaves it before T. Hex lists may go on after a backslash at the line's
// end, with blanks around the bytes. A short dword is filled up with zeros, so 1F gives the bytes
// 1f 00 00 00. A hex string without its final 00 is taken whole, so 61,62 reads as "ab".
INSTANTIATE_TEST_SUITE_P(
    Texts, HiveReadTest,
    testing::Values(
        ReadRow{"NothingAtAll", "", Document({})},
        ReadRow{"ByteOrderMarkAndCrLf",
                "\xEF\xBB\xBFREGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"S\"=\"x\"\r\n",
                Document({{"A", {Sz("S", "x")}}})},
        ReadRow{"LaterHeader",
                "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n@=\"d\"\n",
                Document({{"A", {Sz("", "d")}}})},
        ReadRow{"CommentsBlankLinesAndIndentation",
                "REGEDIT4\n; made by hand\n\n; the list\n  [HKEY_CURRENT_USER\\A]  \n"
                "\t\"S\" = \"x\"\n",
                Document({{"A", {Sz("S", "x")}}})},
        ReadRow{"SectionsOfOneKeyInAnyCaseMerge",
                "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\A]\n\"S\"=\"1\"\n\"T\"=\"2\"\n"
                "[hkey_current_user\\SOFTWARE\\a]\n\"s\"=\"3\"\n",
                Document({{"Software\\A", {Sz("S", "3"), Sz("T", "2")}}})},
        ReadRow{"HexContinuedOverLines",
                "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex:01,02,\\\n  03 , 0A,\\\n  FF\n",
                Document({{"A", {Typed("B", kRegBinary, "\x01\x02\x03\x0a\xff")}}})},
        ReadRow{"ShortDwordInCapitals", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"N\"=dword:1F\n",
                Document({{"A", {Typed("N", kRegDword, std::string("\x1f\0\0\0", 4))}}})},
        ReadRow{"Hex1WithoutTerminator", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"S\"=hex(1):61,62\n",
                Document({{"A", {Sz("S", "ab")}}})}),
    test_support::RowName());

// Texts that are no hive, with the line of the first fault.
struct DamagedRow {
    const char* name;
    std::string text;
    // Counted from 1, with the header as the first line.
    std::size_t line;
};

// Rows print as their names, so CTest lists readable cases.

class HiveDamagedTextTest : public testing::TestWithParam<DamagedRow> {};

// One fault refuses the whole text: the keys and values read before it are not handed out. The
// wording of the message is left free, it just must not be empty.
TEST_P(HiveDamagedTextTest, NamesTheLineOfTheFault) {
    const auto parsed = ParseHiveText(GetParam().text, kUser);
    EXPECT_FALSE(parsed.document);
    EXPECT_EQ(parsed.errorLine, GetParam().line);
    EXPECT_FALSE(parsed.error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HiveDamagedTextTest,
    testing::Values(
        DamagedRow{"NoHeader", "[HKEY_CURRENT_USER\\A]\n", 1},
        DamagedRow{"HalfWrittenHeader", "REGED", 1},
        DamagedRow{"BinaryGarbage", std::string("REGEDIT4\n\0\x13\xff", 12), 2},
        DamagedRow{"ValueBeforeAnyKey", "REGEDIT4\n\"S\"=\"x\"\n", 2},
        DamagedRow{"KeyOfTheOtherHive", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n", 2},
        DamagedRow{"RootNameAsPrefixOnly", "REGEDIT4\n[HKEY_CURRENT_USERS\\A]\n", 2},
        DamagedRow{"KeyWithoutClosingBracket", "REGEDIT4\n[HKEY_CURRENT_USER\\A\n", 2},
        DamagedRow{"EmptyKeyComponent", "REGEDIT4\n[HKEY_CURRENT_USER\\A\\\\B]\n", 2},
        DamagedRow{"KeyDeletion", "REGEDIT4\n[-HKEY_CURRENT_USER\\A]\n", 2},
        DamagedRow{"ValueDeletion", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"S\"=-\n", 3},
        DamagedRow{"UnterminatedString", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"S\"=\"x\n", 3},
        DamagedRow{"UnknownEscape", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"S\"=\"a\\nb\"\n", 3},
        DamagedRow{"TextAfterString", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"S\"=\"x\" y\n", 3},
        DamagedRow{"NameWithoutEquals", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"S\" \"x\"\n", 3},
        DamagedRow{"DwordTooLong", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"N\"=dword:123456789\n", 3},
        DamagedRow{"DwordNotHex", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"N\"=dword:12g4\n", 3},
        DamagedRow{"HexByteTooWide", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex:01,1ff\n", 3},
        DamagedRow{"HexTrailingComma", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex:01,\n", 3},
        DamagedRow{"HexTypeNotHex", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex(z):01\n", 3},
        DamagedRow{"HexContinuedPastTheEnd",
                   "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex:01,\\\n  02,\\\n", 5},
        DamagedRow{"UnknownDataForm", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"B\"=qword:1\n", 3},
        DamagedRow{"StrayLine", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\nFile1=x\n", 3}),
    test_support::RowName());

TEST(HiveTextTest, LongHexListsWrapBelowEightyColumnsAndReadBack) {
    std::string bytes;
    // Every byte has a different value, so one that is lost, doubled or moved at a line break
    // shows in the comparison. Values from 128 up also test bytes that are negative as signed
    // char.
    for (int i = 0; i < 200; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    const HiveDocument document = Document({{"A", {Typed("Blob", kRegBinary, bytes)}}});
    const std::string text = WriteHiveText(document, kUser);

    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // getline removes the newline, so the limit applies to the characters of the line, the
        // continuation backslash among them.
        EXPECT_LE(line.size(), 80u) << line;
        ++count;
    }
    // Unwrapped, the text would have four lines: header, blank line, key and value. A fifth proves
    // that the list was broken up.
    EXPECT_GT(count, 4);
    const auto parsed = ParseHiveText(text, kUser);
    ASSERT_TRUE(parsed.document) << "line " << parsed.errorLine << ": " << parsed.error;
    EXPECT_EQ(*parsed.document, document);
}

// Parses one text under two root names. It is a good hive for the machine's root and a damaged one
// for the user's, so a file saved under the wrong hive is not read as its own.
TEST(HiveTextTest, TheMachineHiveReadsOnlyItsOwnRoot) {
    const std::string text = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n@=\"p\"\n";
    const auto machine = ParseHiveText(text, "HKEY_LOCAL_MACHINE");
    ASSERT_TRUE(machine.document);
    // The expected path starts at SOFTWARE, because the parser strips the root name it was given.
    EXPECT_EQ(*machine.document, Document({{"SOFTWARE\\A", {Sz("", "p")}}}));
    EXPECT_FALSE(ParseHiveText(text, kUser).document);
}

}  // namespace
}  // namespace registry_test
