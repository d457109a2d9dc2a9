// The entry data readers against minizip itself: for every fixture, the steps of 16,384 bytes that
// EntryDataReader gives (reading the archive file directly, and through minizip's raw reads) are
// the steps unzReadCurrentFile gives, byte for byte and result for result, up to the first
// result of 0 or less; ISA-L's inflater passes exactly the intact deflated data and then gives
// minizip's bytes; and the copy into a file, ISA-L first, writes minizip's bytes and ends on
// minizip's last result whatever the data. The fixtures are archives whose data ends cleanly, on a
// step boundary or not, and archives whose data breaks off: an invalid block, a cut stream, stated
// sizes that do not match the data, a compressed size reaching past the end of the file, and bytes
// flipped at many places of a long stream.

#include "archive/entry_data_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "archive/copy_entry_data.h"
#include "archive/isal_inflater.h"
#include "archive/zip_handle.h"
#include "platform/byte_file_output.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

using test_support::DeflateDamage;
using test_support::TempDir;
using test_support::ZipArchive;
using test_support::ZipEntry;

constexpr unsigned kStep = 16384;
constexpr int kMaxSteps = 4000;  // a reader that makes no progress fails instead of hanging

// Text that deflates about 3:1, different on every line, so matches reach far back.
std::string Text(std::size_t size) {
    std::string text;
    std::mt19937 random(7);
    static const char* const kWords[] = {"archive", "entry", "name", "bytes", "window",
                                         "deflate", "block", "step", "copy",  "match"};
    while (text.size() < size) {
        text += kWords[random() % 10];
        text += random() % 9 == 0 ? '\n' : ' ';
    }
    text.resize(size);
    return text;
}

std::string Noise(std::size_t size) {
    std::string noise(size, '\0');
    std::mt19937 random(11);
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    return noise;
}

struct Steps {
    std::vector<int> results;  // every step's result, the last one 0 or less
    std::string data;
    int open = UNZ_OK;

    friend bool operator==(const Steps&, const Steps&) = default;
};

void PrintTo(const Steps& steps, std::ostream* os) {
    *os << "open " << steps.open << ", " << steps.results.size() << " steps, " << steps.data.size()
        << " bytes, last " << (steps.results.empty() ? 0 : steps.results.back());
}

// The first entry of the archive read with `read` after `open`, step by step.
Steps ReadAll(const std::u16string& archive,
              const std::function<int(const archive::ZipHandle&, std::vector<char>&)>& read,
              const std::function<int(const archive::ZipHandle&)>& open) {
    Steps steps;
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(archive.c_str());
    if (!zip) {
        ADD_FAILURE() << "the archive does not open";
        return steps;
    }
    steps.open = open(zip);
    if (steps.open != UNZ_OK) {
        return steps;
    }
    std::vector<char> buffer(kStep);
    for (int i = 0; i < kMaxSteps; ++i) {
        const int n = read(zip, buffer);
        steps.results.push_back(n);
        if (n <= 0) {
            break;
        }
        steps.data.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return steps;
}

Steps ThroughMinizip(const std::u16string& archive) {
    return ReadAll(
        archive,
        [](const archive::ZipHandle& zip, std::vector<char>& buffer) {
            return unzReadCurrentFile(zip.get(), buffer.data(), kStep);
        },
        [](const archive::ZipHandle& zip) { return archive::OpenCurrentEntry(zip.get()); });
}

Steps ThroughReader(const std::u16string& archive, bool withFile) {
    std::unique_ptr<archive::EntryDataReader> reader;
    return ReadAll(
        archive,
        [&](const archive::ZipHandle&, std::vector<char>& buffer) {
            return reader->ReadStep(buffer.data());
        },
        [&](const archive::ZipHandle& zip) {
            reader = std::make_unique<archive::EntryDataReader>(
                zip.get(), kStep, withFile ? archive::ArchiveFileOf(zip) : nullptr);
            return reader->Open();
        });
}

// The first entry's data through ISA-L, as CopyEntrySteps reads it: its bytes, and whether it
// passed the check (a last result of 0). None for an entry ISA-L is not given.
struct IsalRead {
    std::string data;
    bool passed = false;
};

std::optional<IsalRead> ThroughIsal(const std::u16string& archive, std::size_t stepSize) {
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(archive.c_str());
    if (!zip) {
        ADD_FAILURE() << "the archive does not open";
        return std::nullopt;
    }
    archive::EntryDataReader reader(zip.get(), kStep, archive::ArchiveFileOf(zip));
    if (reader.Open() != UNZ_OK || !reader.RawData()) {
        return std::nullopt;
    }
    archive::IsalMemory memory;
    archive::IsalInflater inflater(*archive::ArchiveFileOf(zip), *reader.RawData(), stepSize,
                                   memory);
    IsalRead read;
    std::vector<char> buffer(stepSize);
    for (int i = 0; i < kMaxSteps * 16; ++i) {
        const int n = inflater.ReadStep(buffer.data());
        if (n <= 0) {
            read.passed = n == 0;
            EXPECT_EQ(inflater.ReadStep(buffer.data()), n) << "the end is not kept";
            return read;
        }
        EXPECT_LE(static_cast<std::size_t>(n), stepSize);
        read.data.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ADD_FAILURE() << "ISA-L's inflater makes no end";
    return read;
}

// What CopyEntrySteps writes of the first entry into a new file in `dir`, and its last read.
struct Copied {
    std::string data;
    int lastRead = 1;
};

Copied ThroughCopy(const std::u16string& archive, const TempDir& dir) {
    Copied copied;
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(archive.c_str());
    if (!zip) {
        ADD_FAILURE() << "the archive does not open";
        return copied;
    }
    archive::EntryDataReader reader(zip.get(), archive::kCopyBufferSize,
                                    archive::ArchiveFileOf(zip));
    if (reader.Open() != UNZ_OK) {
        return copied;
    }
    platform::ByteFileOutput output;
    const std::string path = archive_test::AsciiBytes(dir.DevicePath("copy.out"));
    auto file = output.Create(path.c_str(), archive::kOutputBufferSize);
    if (!file) {
        ADD_FAILURE() << "no output file";
        return copied;
    }
    EXPECT_TRUE(archive::CopyEntrySteps(reader, *file, copied.lastRead));
    EXPECT_TRUE(file->Close());
    copied.data = test_support::ReadBytes(dir / "copy.out");
    return copied;
}

struct ReaderCase {
    const char* name;
    std::function<std::string()> archiveBytes;
    // Intact deflated data, which ISA-L must pass; ISA-L must refuse every other deflated entry.
    bool intact = false;
};

using test_support::PrintTo;

std::string Archive(ZipEntry entry) {
    entry.name = "e.txt";
    // A second entry keeps the central directory right after the first entry's data.
    return test_support::BuildZip({.entries = {std::move(entry), {.name = "z", .data = "z"}}});
}

std::string Deflated(std::string data) {
    return Archive({.data = std::move(data), .method = 8});
}

constexpr std::size_t kDataStart = 30 + 5;  // the local header and the name "e.txt"

// The compressed size that the first entry's local header states.
std::size_t CompressedSize(const std::string& bytes) {
    std::size_t size = 0;
    for (int i = 3; i >= 0; --i) {
        size = size * 256 + static_cast<unsigned char>(bytes[18 + static_cast<std::size_t>(i)]);
    }
    return size;
}

// A long deflated entry with the byte at `permille` thousandths of its compressed data inverted.
std::string Flipped(std::size_t permille) {
    std::string bytes = Deflated(Text(300000));
    const std::size_t at = kDataStart + CompressedSize(bytes) * permille / 1000;
    bytes.at(at) = static_cast<char>(~bytes.at(at));
    return bytes;
}

class EntryDataReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(EntryDataReaderTest, GivesTheStepsOfMinizip) {
    TempDir dir;
    test_support::WriteBytes(dir / "a.zip", GetParam().archiveBytes());
    const std::u16string archive = dir.DevicePath("a.zip");
    const Steps expected = ThroughMinizip(archive);
    EXPECT_EQ(ThroughReader(archive, /*withFile=*/true), expected);
    EXPECT_EQ(ThroughReader(archive, /*withFile=*/false), expected);
}

TEST_P(EntryDataReaderTest, IsalPassesOnlyIntactDataAndThenGivesMinizipsBytes) {
    TempDir dir;
    test_support::WriteBytes(dir / "a.zip", GetParam().archiveBytes());
    const std::u16string archive = dir.DevicePath("a.zip");
    const Steps expected = ThroughMinizip(archive);
    // Steps that do not fall on minizip's, and steps larger than its.
    for (const std::size_t stepSize : {std::size_t{1000}, std::size_t{256 * 1024}}) {
        const std::optional<IsalRead> read = ThroughIsal(archive, stepSize);
        if (!read) {
            EXPECT_STREQ(GetParam().name, "Stored") << "only stored data goes past ISA-L";
            continue;
        }
        EXPECT_EQ(read->passed, GetParam().intact) << "step " << stepSize;
        if (read->passed) {
            EXPECT_EQ(read->data, expected.data) << "step " << stepSize;
        }
    }
}

TEST_P(EntryDataReaderTest, CopyWritesTheBytesOfMinizip) {
    TempDir dir;
    test_support::WriteBytes(dir / "a.zip", GetParam().archiveBytes());
    const std::u16string archive = dir.DevicePath("a.zip");
    const Steps expected = ThroughMinizip(archive);
    const Copied copied = ThroughCopy(archive, dir);
    EXPECT_EQ(copied.data, expected.data);
    EXPECT_EQ(copied.lastRead, expected.results.back());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, EntryDataReaderTest,
    testing::Values(
        ReaderCase{"EmptyDeflated", [] { return Deflated(""); }, true},
        ReaderCase{"ShortText", [] { return Deflated(Text(100)); }, true},
        ReaderCase{"ExactlyOneStep", [] { return Deflated(Text(kStep)); }, true},
        ReaderCase{"ExactlyThreeSteps", [] { return Deflated(Text(3 * kStep)); }, true},
        ReaderCase{"ThreeMebibytes", [] { return Deflated(Text(3 << 20)); }, true},
        ReaderCase{"Incompressible", [] { return Deflated(Noise(1 << 20)); }, true},
        ReaderCase{"Stored", [] { return Archive({.data = Text(100000)}); }},
        ReaderCase{"InvalidBlock",
                   [] {
                       return Archive(
                           {.data = Text(100000), .method = 8, .damage = DeflateDamage::Corrupt});
                   }},
        ReaderCase{"InvalidBlockAtAStepBoundary",
                   [] {
                       return Archive({.data = Text(4 * kStep),
                                       .method = 8,
                                       .damage = DeflateDamage::Corrupt});
                   }},
        ReaderCase{"InvalidBlockAtTheStatedSize",
                   [] {
                       return Archive({.data = Text(4 * kStep),
                                       .method = 8,
                                       .damage = DeflateDamage::Corrupt,
                                       .statedUncompressedSize = 2 * kStep});
                   }},
        ReaderCase{"StreamCutShort",
                   [] {
                       return Archive(
                           {.data = Text(100000), .method = 8, .damage = DeflateDamage::Truncate});
                   }},
        ReaderCase{"StatedSizeSmaller",
                   [] {
                       return Archive(
                           {.data = Text(100000), .method = 8, .statedUncompressedSize = 20000});
                   }},
        ReaderCase{"StatedSizeOnAStepBoundary",
                   [] {
                       return Archive({.data = Text(100000),
                                       .method = 8,
                                       .statedUncompressedSize = 2 * kStep});
                   }},
        ReaderCase{"StatedSizeLarger",
                   [] {
                       return Archive(
                           {.data = Text(100000), .method = 8, .statedUncompressedSize = 200000});
                   }},
        ReaderCase{"StatedSizeZero",
                   [] {
                       return Archive(
                           {.data = Text(100000), .method = 8, .statedUncompressedSize = 0});
                   }},
        ReaderCase{"StatedSizeFourGibibytes",
                   [] {
                       return Archive({.data = Text(100000),
                                       .method = 8,
                                       .statedUncompressedSize = 0xFFFFFFFFu});
                   }},
        ReaderCase{"StatedCompressedSizeSmaller",
                   [] {
                       return Archive(
                           {.data = Text(200000), .method = 8, .statedCompressedSize = 9000});
                   }},
        ReaderCase{"CompressedSizePastTheEndOfTheFile",
                   [] {
                       return Archive(
                           {.data = Text(200000), .method = 8, .statedCompressedSize = 5000000});
                   }},
        ReaderCase{"FlippedNearTheStart", [] { return Flipped(1); }},
        ReaderCase{"FlippedAFifthIn", [] { return Flipped(200); }},
        ReaderCase{"FlippedHalfWay", [] { return Flipped(500); }},
        ReaderCase{"FlippedNearTheEnd", [] { return Flipped(990); }}),
    test_support::RowName());

// Bytes flipped at many places of one stream: wherever inflating fails, the steps stop where
// minizip's stop, and the copy writes what minizip gives.
TEST(EntryDataReader, FlippedBytesAnywhereGiveTheStepsOfMinizip) {
    TempDir dir;
    const std::string intact = Deflated(Text(300000));
    const std::size_t dataSize = CompressedSize(intact);
    ASSERT_GT(dataSize, 20000u);
    for (std::size_t offset = 3; offset < dataSize; offset += 397) {
        std::string bytes = intact;
        bytes.at(kDataStart + offset) = static_cast<char>(bytes.at(kDataStart + offset) ^ 0x5a);
        test_support::WriteBytes(dir / "a.zip", bytes);
        const std::u16string archive = dir.DevicePath("a.zip");
        const Steps expected = ThroughMinizip(archive);
        EXPECT_EQ(ThroughReader(archive, /*withFile=*/true), expected) << "offset " << offset;
        const Copied copied = ThroughCopy(archive, dir);
        EXPECT_EQ(copied.data, expected.data) << "offset " << offset;
        EXPECT_EQ(copied.lastRead, expected.results.back()) << "offset " << offset;
    }
}

TEST(EntryDataReader, OpenRefusesWhatOpenCurrentEntryRefuses) {
    TempDir dir;
    test_support::WriteBytes(dir / "a.zip", Archive({.data = "packed", .method = 12}));
    const std::u16string archive = dir.DevicePath("a.zip");
    EXPECT_EQ(ThroughReader(archive, true).open, UNZ_BADZIPFILE);
    EXPECT_EQ(ThroughMinizip(archive).open, UNZ_BADZIPFILE);
}

}  // namespace
