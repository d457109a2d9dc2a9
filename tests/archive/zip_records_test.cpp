// The ZIP records read field by field: what the test writer wrote into each header reads back
// under its name, a record cut short or under another signature reads as none, and the extra
// fields the program reads give their values or none when they are cut short.

#include "archive/zip_records.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"

namespace {

using test_support::PrintTo;
using test_support::ZipArchive;
using test_support::ZipEntry;

// Checks the record readers from two sides: headers written by BuildZip are compared with the
// entry they came from, and other records are put together byte by byte with Fields. Bytes wraps
// either kind of string in the view the readers take, from an offset that must not lie past the
// end of the text. The view holds no copy, so the string has to outlive it. One table runs the
// same length and signature checks over five readers, and the remaining tests cover extra fields
// and the values a central header leaves to ZIP64.
archive::RecordBytes Bytes(const std::string& text, std::size_t offset = 0) {
    return archive::RecordBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size())
        .subspan(offset);
}

// Little-endian fields for records that the test writer does not write.
class Fields {
  public:
    // Each call appends to the same object and returns it, so a record is written as one chain in
    // the order of its fields.
    Fields& U16(std::uint16_t value) { return Put(value, 2); }
    Fields& U32(std::uint32_t value) { return Put(value, 4); }
    Fields& U64(std::uint64_t value) { return Put(value, 8); }
    Fields& Text(const std::string& text) {
        m_bytes += text;
        return *this;
    }
    // Refers into the object, so a caller that builds a record from a temporary has to copy the
    // result into a string, as the tests here do, and not keep a reference.
    const std::string& Bytes() const { return m_bytes; }

  private:
    // Appends the low `count` bytes of the value, lowest first: 0x7075 with a count of 2 gives
    // 0x75, then 0x70. The count may be 8 at most, as a larger one would shift past the width of
    // the value.
    Fields& Put(std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i) {
            m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
        return *this;
    }
    std::string m_bytes;
};

std::string ArchiveOfOneEntry(const ZipEntry& entry) {
    return test_support::BuildZip(ZipArchive{{entry}});
}

// The name, comment and extra field have the different lengths 9, 4 and 5, so a reader that mixes
// up two length fields is noticed. The extra field is a whole block with one byte of data, and its
// length is given because it holds a zero byte that would otherwise end the string.
const ZipEntry kEntry{.name = "dir/a.txt",
                      .data = "hello, records",
                      .method = 8,
                      .dosDate = test_support::DosDate(2009, 11, 23),
                      .dosTime = test_support::DosTime(7, 41, 10),
                      .comment = "note",
                      .extraFlags = 0x0800,
                      .extraField = std::string("\x55\x54\x01\x00\x01", 5)};

// Worked out with zlib from the plain data, so the expected value does not come from the headers
// under test.
std::uint32_t Crc32Of(const std::string& data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

TEST(ZipRecords, WrittenHeadersReadBackUnderTheirNames) {
    const std::string zip = ArchiveOfOneEntry(kEntry);

    // The archive has no comment, so the end record is exactly its last kSize bytes and can be
    // read without a search.
    const auto end = archive::ReadEndOfCentralDirectory(
        Bytes(zip, zip.size() - archive::EndOfCentralDirectory::kSize));
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->entries, 1);
    EXPECT_EQ(end->entriesOnDisk, 1);
    EXPECT_EQ(end->commentLength, 0);
    // The central directory has to end right where the end record starts.
    EXPECT_EQ(std::size_t{end->directoryOffset} + end->directorySize,
              zip.size() - archive::EndOfCentralDirectory::kSize);

    const auto local = archive::ReadLocalFileHeader(Bytes(zip));
    ASSERT_TRUE(local.has_value());
    const auto central = archive::ReadCentralDirectoryHeader(Bytes(zip, end->directoryOffset));
    ASSERT_TRUE(central.has_value());
    // With a single entry, its record with name, extra field and comment is the whole directory.
    EXPECT_EQ(central->RecordLength(), end->directorySize);
    EXPECT_EQ(central->localHeaderOffset, 0u);
    EXPECT_EQ(central->commentLength, kEntry.comment.size());
    // The date takes the high 16 bits and the time the low ones, so that a later moment compares
    // greater as a plain number.
    EXPECT_EQ(central->DosDateTime(),
              (std::uint32_t{kEntry.dosDate} << 16) | std::uint32_t{kEntry.dosTime});
    // NameOffset and ExtraOffset count from the start of the record, so the directory's own offset
    // has to be added.
    EXPECT_EQ(zip.substr(end->directoryOffset + central->NameOffset(), central->nameLength),
              kEntry.name);
    EXPECT_EQ(zip.substr(end->directoryOffset + central->ExtraOffset(), central->extraLength),
              kEntry.extraField);

    // Both headers state the same entry.
    for (const auto& [flag, method, time, date, crc, compressed, uncompressed, nameLength] :
         {std::tuple{local->flag, local->method, local->dosTime, local->dosDate, local->crc32,
                     local->compressedSize, local->uncompressedSize, local->nameLength},
          std::tuple{central->flag, central->method, central->dosTime, central->dosDate,
                     central->crc32, central->compressedSize, central->uncompressedSize,
                     central->nameLength}}) {
        EXPECT_EQ(flag, kEntry.extraFlags);
        EXPECT_EQ(method, kEntry.method);
        EXPECT_EQ(time, kEntry.dosTime);
        EXPECT_EQ(date, kEntry.dosDate);
        // The CRC-32 and the uncompressed size are those of the plain data, although the entry is
        // written deflated.
        EXPECT_EQ(crc, Crc32Of(kEntry.data));
        EXPECT_EQ(uncompressed, kEntry.data.size());
        EXPECT_EQ(nameLength, kEntry.name.size());
        // The data runs from the end of the local header to the central directory.
        EXPECT_EQ(local->DataOffset() + compressed, end->directoryOffset);
    }
}

TEST(ZipRecords, Zip64EndRecordsReadBackUnderTheirNames) {
    // Neighbouring fields get different values, such as 45 and 46 or 70000 and 70001, so that a
    // swap shows. The counts do not fit in 16 bits nor the directory's size and offset in 32: cut
    // to 32 bits, 0x1'2345'6789 would read as 0x23456789. The record size of 44 is the 56 bytes
    // written here less the 12 of the signature and the size field itself.
    const std::string end = Fields()
                                .U32(archive::Zip64EndOfCentralDirectory::kSignature)
                                .U64(44)
                                .U16(45)
                                .U16(46)
                                .U32(0)
                                .U32(0)
                                .U64(70000)
                                .U64(70001)
                                .U64(0x1'2345'6789)
                                .U64(0x5'0000'0000)
                                .Bytes();
    const std::string locator =
        Fields().U32(archive::Zip64EndLocator::kSignature).U32(0).U64(0x5'1234'5678).U32(1).Bytes();

    const auto zip64End = archive::ReadZip64EndOfCentralDirectory(Bytes(end));
    ASSERT_TRUE(zip64End.has_value());
    EXPECT_EQ(zip64End->recordSize, 44u);
    EXPECT_EQ(zip64End->versionMadeBy, 45);
    EXPECT_EQ(zip64End->versionNeeded, 46);
    EXPECT_EQ(zip64End->entriesOnDisk, 70000u);
    EXPECT_EQ(zip64End->entries, 70001u);
    EXPECT_EQ(zip64End->directorySize, 0x1'2345'6789u);
    EXPECT_EQ(zip64End->directoryOffset, 0x5'0000'0000u);
    const auto zip64Locator = archive::ReadZip64EndLocator(Bytes(locator));
    ASSERT_TRUE(zip64Locator.has_value());
    EXPECT_EQ(zip64Locator->endRecordDisk, 0u);
    EXPECT_EQ(zip64Locator->endRecordOffset, 0x5'1234'5678u);
    EXPECT_EQ(zip64Locator->disks, 1u);
}

// Whether a record's reader takes the bytes at all.
struct UnreadRecordRow {
    const char* name;
    // Turns readers with different result types into one type, so that they fit in one table.
    std::function<bool(archive::RecordBytes)> reads;
    std::size_t size;
    std::uint32_t signature;
};

// The reader is a template argument, so the lambda captures nothing and each row calls its own
// reader directly.
template <class Record, auto Read>
UnreadRecordRow Row(const char* name) {
    return {name, [](archive::RecordBytes b) { return Read(b).has_value(); }, Record::kSize,
            Record::kSignature};
}

const UnreadRecordRow kUnreadRecordRows[] = {
    Row<archive::LocalFileHeader, archive::ReadLocalFileHeader>("LocalFileHeader"),
    Row<archive::CentralDirectoryHeader, archive::ReadCentralDirectoryHeader>(
        "CentralDirectoryHeader"),
    Row<archive::EndOfCentralDirectory, archive::ReadEndOfCentralDirectory>(
        "EndOfCentralDirectory"),
    Row<archive::Zip64EndLocator, archive::ReadZip64EndLocator>("Zip64EndLocator"),
    Row<archive::Zip64EndOfCentralDirectory, archive::ReadZip64EndOfCentralDirectory>(
        "Zip64EndOfCentralDirectory"),
};

class UnreadRecordTest : public testing::TestWithParam<UnreadRecordRow> {};

TEST_P(UnreadRecordTest, NeedsItsWholeFixedPartAndItsOwnSignature) {
    const UnreadRecordRow& row = GetParam();
    // The signature takes the first 4 bytes and zeros fill the rest, so a reader is expected to
    // accept any field values and judge only length and signature.
    const std::string whole =
        Fields().U32(row.signature).Text(std::string(row.size - 4, '\0')).Bytes();
    EXPECT_TRUE(row.reads(Bytes(whole)));
    EXPECT_FALSE(row.reads(Bytes(whole).first(row.size - 1)));
    std::string otherSignature = whole;
    // Only one bit of the signature's last byte changes, so a reader that compares just the first
    // three bytes would fail here.
    otherSignature[3] = static_cast<char>(otherSignature[3] ^ 0x01);
    EXPECT_FALSE(row.reads(Bytes(otherSignature)));
}

INSTANTIATE_TEST_SUITE_P(Records, UnreadRecordTest, testing::ValuesIn(kUnreadRecordRows),
                         test_support::RowName());

// An extended-timestamp field (0x5455), then a Unicode Path field for the name "ab".
const std::string kTwoExtraFields = Fields()
                                        .U16(0x5455)
                                        .U16(5)
                                        .Text(std::string("\x01\x10\x20\x30\x40", 5))
                                        .U16(0x7075)
                                        .U16(7)
                                        .Text(std::string("\x01\x78\x56\x34\x12", 5))
                                        .Text("ab")
                                        .Bytes();

TEST(ExtraFields, TheFieldOfTheIdIsFoundAfterOthers) {
    // The search has to step over the first field, 4 bytes of header and 5 of data, and then gives
    // the data of the second without its header. Those 7 bytes are the version, four bytes of CRC,
    // lowest first, and the two letters of the name.
    const auto found =
        archive::FindExtraField(Bytes(kTwoExtraFields), archive::kUnicodePathExtraId);
    ASSERT_TRUE(found.has_value());
    const auto path = archive::ReadUnicodePathExtra(*found);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->version, 1);
    EXPECT_EQ(path->nameCrc32, 0x12345678u);
    EXPECT_EQ(std::string(path->utf8Name.begin(), path->utf8Name.end()), "ab");

    EXPECT_FALSE(archive::FindExtraField(Bytes(kTwoExtraFields), archive::kZip64ExtraId));
}

TEST(ExtraFields, FieldCutShortByTheEndOfTheBlockIsNotFound) {
    // Drops the final "b": the second field still states 7 bytes of data while only 6 are left.
    const archive::RecordBytes cut = Bytes(kTwoExtraFields).first(kTwoExtraFields.size() - 1);
    EXPECT_FALSE(archive::FindExtraField(cut, archive::kUnicodePathExtraId));
    // The fields before it are still found.
    EXPECT_TRUE(archive::FindExtraField(cut, 0x5455));
    // A Unicode Path too short for its version and CRC says nothing.
    EXPECT_FALSE(archive::ReadUnicodePathExtra(Bytes(std::string("\x01\x78\x56\x34", 4))));
}

// Each flag sets its field to the mark that sends a reader to the ZIP64 field. The others get
// small, different values that are not the mark; the disk number is 16 bits wide and has a mark of
// its own.
archive::CentralDirectoryHeader HeaderLeavingToZip64(bool uncompressed, bool compressed,
                                                     bool offset, bool disk) {
    archive::CentralDirectoryHeader header{};
    header.uncompressedSize = uncompressed ? archive::kZip64Value32 : 10;
    header.compressedSize = compressed ? archive::kZip64Value32 : 11;
    header.localHeaderOffset = offset ? archive::kZip64Value32 : 12;
    header.diskNumberStart = disk ? archive::kZip64Value16 : 0;
    return header;
}

TEST(Zip64ExtendedInfo, HoldsOnlyTheValuesTheHeaderLeavesToIt) {
    // The uncompressed size and the offset are left to it, in that order; the compressed size
    // is not, so the second value is the offset.
    const std::string data = Fields().U64(0x1'0000'0001).U64(0x2'0000'0002).Bytes();
    // A reader that took the values by fixed position would give the second one as the compressed
    // size.
    const auto info =
        archive::ReadZip64ExtendedInfo(HeaderLeavingToZip64(true, false, true, false), Bytes(data));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->uncompressedSize, 0x1'0000'0001u);
    EXPECT_FALSE(info->compressedSize.has_value());
    EXPECT_EQ(info->localHeaderOffset, 0x2'0000'0002u);
    EXPECT_FALSE(info->diskNumberStart.has_value());

    // With all four left to the field, the data is 28 bytes: three values of 8 bytes and the disk
    // number, which takes 4 here though the header has only 2 for it.
    const std::string all = Fields().U64(1).U64(2).U64(3).U32(4).Bytes();
    const auto every =
        archive::ReadZip64ExtendedInfo(HeaderLeavingToZip64(true, true, true, true), Bytes(all));
    ASSERT_TRUE(every.has_value());
    EXPECT_EQ(every->uncompressedSize, 1u);
    EXPECT_EQ(every->compressedSize, 2u);
    EXPECT_EQ(every->localHeaderOffset, 3u);
    EXPECT_EQ(every->diskNumberStart, 4u);
}

TEST(Zip64ExtendedInfo, DataTooShortForTheValuesLeftToItIsNone) {
    // Two sizes need 16 bytes and 8 are there. The first could be read, but the result is none
    // rather than half filled.
    const std::string one = Fields().U64(1).Bytes();
    EXPECT_FALSE(
        archive::ReadZip64ExtendedInfo(HeaderLeavingToZip64(true, true, false, false), Bytes(one)));
    // 26 bytes where 28 are needed: only the disk number is cut short, and that is enough to
    // refuse the three whole values before it.
    const std::string three = Fields().U64(1).U64(2).U64(3).U16(4).Bytes();
    EXPECT_FALSE(
        archive::ReadZip64ExtendedInfo(HeaderLeavingToZip64(true, true, true, true), Bytes(three)));
    // Nothing left to it: nothing to read, whatever the data.
    EXPECT_TRUE(archive::ReadZip64ExtendedInfo(HeaderLeavingToZip64(false, false, false, false),
                                               Bytes(std::string())));
}

}  // namespace
