// Every archive of the shared corpus (ZIP files written by other projects' tests) goes through
// the reader and the operations. Where the reader accepts a file, the names and sizes it walks
// must agree with the corpus manifest; every file that it refuses or reads differently is
// listed below with the reason, so a change in what is accepted shows as a failing row.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_messages.h"
#include "archive/entry_names.h"
#include "archive/password_provider.h"
#include "archive/unzip_archive.h"
#include "archive/zip_handle.h"
#include "platform/device_path.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::ErrorBox;
using test_support::MessageRecorder;
using test_support::RecordedMessage;
using test_support::TempDir;

struct ManifestEntry {
    std::string nameHex;
    std::string method;
    std::uint64_t compressedSize;
    std::uint64_t uncompressedSize;
    std::uint32_t crc32;
    bool damaged;  // its data does not come to its stated size and CRC-32
};

struct ManifestFile {
    std::string path;  // relative to the corpus folder
    std::uint64_t size;
    int eocdEntries;  // -1 when the manifest found no end record
    std::uint32_t commentLength;
    std::vector<ManifestEntry> entries;
};

const std::vector<ManifestFile>& Manifest() {
    static const std::vector<ManifestFile> files = {
#include "corpus_manifest.inc"
    };
    return files;
}

// How the reader treats a file, where that is not "accepted as the manifest describes it".
enum class Outcome {
    Accepted,      // every manifest entry is walked
    NoHandle,      // the open gives no handle
    NoFirstEntry,  // the open succeeds, the first central directory record cannot be read
    PartialWalk,   // the walk shows only some of the manifest's entries
};

struct Difference {
    Outcome outcome;
    const char* reason;
    // PartialWalk: the manifest entries the walk shows, in order.
    std::vector<std::size_t> walked = {};
    // The 32-bit record carries 0xFFFFFFFF for the sizes that a ZIP64 extra holds.
    bool zip64Sizes = false;
    // The entry count comes from the ZIP64 end record; the manifest gives the classic one.
    bool zip64EndRecord = false;
    // The comment's stated length runs past the end of the file.
    bool commentCutShort = false;
    // An entry that is stored or deflated still cannot be opened (its local header disagrees
    // with its central record, or its data is under strong encryption), so ExtractAll stops
    // there.
    bool entryUnreadable = false;
    // The password of its traditionally encrypted entries, which the extraction is given.
    const char* password = nullptr;
};

const std::map<std::string, Difference>& Differences() {
    static const std::map<std::string, Difference> differences = {
        {"go/readme.notzip", {Outcome::NoHandle, "no end record: its signature bytes are swapped"}},
        {"libarchive/test_read_format_zip_bz2_hang.zip",
         {Outcome::NoHandle, "no end record: a stream of local headers only"}},
        {"libarchive/test_read_format_zip_extra_padding.zip",
         {Outcome::NoHandle, "no end record: its signature is damaged (00 4B 05 06)"}},
        {"libarchive/test_read_format_zip_lzma_alone_leak.zipx",
         {Outcome::NoHandle, "no end record: a fuzzed local header and stream"}},
        {"libarchive/test_read_format_zip_malformed1.zip",
         {Outcome::NoHandle, "no end record: a local header filled with '0'"}},
        {"libarchive/test_read_format_zip_ppmd8_crash_1.zipx",
         {Outcome::NoHandle, "no end record: a fuzzed local header and stream"}},
        {"libarchive/test_read_format_zip_ppmd8_crash_2.zipx",
         {Outcome::NoHandle, "no end record: a fuzzed local header and stream"}},
        {"libarchive/test_read_format_zip_zipx_lzma_oom.zipx",
         {Outcome::NoHandle, "no end record: a stream of local headers only"}},
        {"libarchive/test_read_format_zip_encryption_header.zip",
         {Outcome::NoHandle, "the central directory itself is encrypted (ZIP64 end record)"}},
        {"go/test-baddirsz.zip",
         {Outcome::NoFirstEntry,
          "the end record's directory size is too small, so the prefix that the reader "
          "derives from it puts the first record in the wrong place"}},
        {"cpython/exe_with_z64.zip",
         {Outcome::NoFirstEntry,
          "ZIP64 end record behind a 713-byte prefix whose offsets were not adjusted"}},
        {"go/test-badbase.zip",
         {.outcome = Outcome::PartialWalk,
          .reason = "the end record's directory size implies a 78-byte prefix: the walk starts "
                    "inside the first record, and the local header found for the second one "
                    "is not where it should be",
          .walked = {1},
          .entryUnreadable = true}},
        {"go/zip64.zip",
         {.outcome = Outcome::Accepted,
          .reason = "ZIP64 sizes, which the 32-bit record cannot carry",
          .zip64Sizes = true,
          .zip64EndRecord = true}},
        {"go/zip64-2.zip",
         {.outcome = Outcome::Accepted,
          .reason = "ZIP64 sizes, which the 32-bit record cannot carry",
          .zip64Sizes = true,
          .zip64EndRecord = true}},
        {"libarchive/test_read_format_zip_with_invalid_traditional_eocd.zip",
         {.outcome = Outcome::Accepted,
          .reason = "ZIP64 sizes and a classic end record with 0xFFFF placeholders",
          .zip64Sizes = true,
          .zip64EndRecord = true}},
        {"libarchive/test_read_format_zip_uncompressed_size_off_by_4gib.zip",
         {.outcome = Outcome::Accepted,
          .reason = "a ZIP64 extra claims 2^32 + 5 bytes for a 5-byte stored entry",
          .zip64Sizes = true}},
        {"go/comment-truncated.zip",
         {.outcome = Outcome::Accepted,
          .reason = "the last end record states a 1-byte comment, but the file ends there",
          .commentCutShort = true}},
        // The three encrypted files below were extracted as plain data before: 20-byte files of
        // ciphertext, or 495-byte ones of garbage, reported as a success. Now strong encryption
        // fails its entry, and traditional encryption is decrypted with the password.
        {"libarchive/test_read_format_zip_encryption_data.zip",
         {.outcome = Outcome::Accepted,
          .reason = "both entries are under PKWARE strong encryption (flag bits 0 and 6)",
          .entryUnreadable = true}},
        {"libarchive/test_read_format_zip_encryption_partially.zip",
         {.outcome = Outcome::Accepted,
          .reason = "the second entry is under PKWARE strong encryption (flag bits 0 and 6)",
          .entryUnreadable = true}},
        {"libarchive/test_read_format_zip_traditional_encryption_data.zip",
         {.outcome = Outcome::Accepted,
          .reason = "traditional encryption, password 12345678, CRCs in data descriptors",
          .password = "12345678"}},
        {"libarchive/test_read_format_zip_7075_utf8_paths.zip",
         {.outcome = Outcome::Accepted,
          .reason = "entries 2 to 4 have local names of another length than their central "
                    "names",
          .entryUnreadable = true}},
    };
    return differences;
}

const Difference* Listed(const std::string& path) {
    const auto it = Differences().find(path);
    return it == Differences().end() ? nullptr : &it->second;
}

std::string Hex(std::string_view bytes) {
    static const char* const digits = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!out.empty()) {
            out += ' ';
        }
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

struct WalkedEntry {
    std::string name;  // as the reader hands it out (cut to 259 bytes)
    std::uint64_t compressedSize;
    std::uint64_t uncompressedSize;
};

struct Walk {
    bool opened = false;
    bool firstEntry = false;
    std::vector<WalkedEntry> entries;
};

Walk WalkWithReader(const std::u16string& path) {
    Walk walk;
    const archive::ZipHandle zip = archive::OpenZip(path.c_str());
    walk.opened = static_cast<bool>(zip);
    if (!zip || unzGoToFirstFile(zip.get()) != UNZ_OK) {
        return walk;
    }
    walk.firstEntry = true;
    do {
        archive::EntryNameBuffer name{};
        archive::ReadCurrentEntryName(zip.get(), name);
        unz_file_info info{};
        archive::ReadCurrentEntryRecord(zip.get(), &info);
        walk.entries.push_back({name.data(), info.compressed_size, info.uncompressed_size});
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return walk;
}

// The manifest entries that the walk shows, in its order.
std::vector<std::size_t> WalkedManifestEntries(const ManifestFile& file,
                                               const Difference& listing) {
    std::vector<std::size_t> walked = listing.walked;
    if (listing.outcome != Outcome::PartialWalk) {
        for (std::size_t i = 0; i < file.entries.size(); ++i) {
            walked.push_back(i);
        }
    }
    return walked;
}

std::string ReadContent(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t Crc32(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                            reinterpret_cast<const Bytef*>(bytes.data()),
                                            static_cast<uInt>(bytes.size())));
}

std::set<std::string> FileNames(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        EXPECT_TRUE(item.is_regular_file()) << item.path();
        names.insert(item.path().filename().string());
    }
    return names;
}

// The base names of the walked file entries, first spelling of each (names match without
// regard to ASCII letter case), in walk order, with the entry each one finds.
std::vector<std::pair<std::string, const WalkedEntry*>> DistinctBaseNames(
    const std::vector<WalkedEntry>& entries) {
    std::vector<std::pair<std::string, const WalkedEntry*>> result;
    for (const WalkedEntry& entry : entries) {
        archive::EntryNameBuffer buffer{};
        std::copy(entry.name.begin(), entry.name.end(), buffer.begin());
        const auto base = archive::BaseNameOfEntryName(buffer);
        if (!base) {
            continue;
        }
        const std::string name(*base);
        const bool seen = std::any_of(result.begin(), result.end(), [&](const auto& known) {
            return archive::CompareNoCase(known.first.c_str(), name.c_str()) == 0;
        });
        if (!seen) {
            result.emplace_back(name, &entry);
        }
    }
    return result;
}

std::string RowName(const testing::TestParamInfo<ManifestFile>& info) {
    std::string name = info.param.path;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

void PrintTo(const ManifestFile& file, std::ostream* out) {
    *out << file.path;
}

class CorpusTest : public testing::TestWithParam<ManifestFile> {
  protected:
    std::filesystem::path HostPath() const {
        return std::filesystem::path(DUNMERE_CORPUS_DIR) / GetParam().path;
    }
    std::u16string DevicePath() const { return platform::DevicePathFromHost(HostPath().string()); }

    const Difference& Listing() const {
        static const Difference accepted{Outcome::Accepted, "accepted"};
        const Difference* listed = Listed(GetParam().path);
        return listed != nullptr ? *listed : accepted;
    }
    bool Walkable() const {
        return Listing().outcome != Outcome::NoHandle && Listing().outcome != Outcome::NoFirstEntry;
    }
};

TEST(Corpus, IsThereAndMatchesItsManifest) {
    ASSERT_TRUE(std::filesystem::is_directory(DUNMERE_CORPUS_DIR))
        << "the shared corpus is expected at " << DUNMERE_CORPUS_DIR;
    std::size_t archives = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(DUNMERE_CORPUS_DIR)) {
        const std::string name = item.path().filename().string();
        if (item.is_regular_file() && name != "README.md" && name != "manifest.json") {
            ++archives;
        }
    }
    EXPECT_EQ(archives, Manifest().size()) << "every corpus file needs a manifest row";
    for (const auto& [path, difference] : Differences()) {
        EXPECT_TRUE(std::any_of(Manifest().begin(), Manifest().end(),
                                [&](const ManifestFile& file) { return file.path == path; }))
            << path << " is listed but not in the corpus";
    }
}

TEST_P(CorpusTest, ReaderWalksWhatTheManifestLists) {
    const ManifestFile& file = GetParam();
    const Difference& listing = Listing();
    SCOPED_TRACE(listing.reason);
    ASSERT_EQ(std::filesystem::file_size(HostPath()), file.size);
    const Walk walk = WalkWithReader(DevicePath());

    EXPECT_EQ(walk.opened, listing.outcome != Outcome::NoHandle);
    EXPECT_EQ(walk.firstEntry, Walkable());
    if (!walk.firstEntry) {
        return;
    }
    const std::vector<std::size_t> expected = WalkedManifestEntries(file, listing);
    ASSERT_EQ(walk.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ManifestEntry& want = file.entries[expected[i]];
        const WalkedEntry& got = walk.entries[i];
        EXPECT_EQ(Hex(got.name), want.nameHex) << "entry " << i;
        if (listing.zip64Sizes) {
            // What the 32-bit record holds where the ZIP64 extra has the real size.
            EXPECT_EQ(got.compressedSize, 0xFFFFFFFFu) << "entry " << i;
            EXPECT_EQ(got.uncompressedSize, 0xFFFFFFFFu) << "entry " << i;
        } else {
            EXPECT_EQ(got.compressedSize, want.compressedSize) << "entry " << i;
            EXPECT_EQ(got.uncompressedSize, want.uncompressedSize) << "entry " << i;
        }
    }
}

TEST_P(CorpusTest, GlobalRecordAndComment) {
    const ManifestFile& file = GetParam();
    const Difference& listing = Listing();
    SCOPED_TRACE(listing.reason);
    MessageRecorder messages;
    archive::CUnzipArchive archive;
    archive.SetPath(DevicePath().c_str());

    unz_global_info info{};
    if (listing.outcome == Outcome::NoHandle) {
        EXPECT_EQ(archive.GetGlobalInfo(&info), 0);
        std::array<char, 1> buffer{'x'};
        EXPECT_EQ(archive.ReadComment(buffer.data(), 1), 0);
        const RecordedMessage box = ErrorBox(archive::kErrorOpeningZipFile, u"Unzip");
        EXPECT_EQ(messages.Messages(), (std::vector{box, box}));
        return;
    }
    ASSERT_EQ(archive.GetGlobalInfo(&info), 1);
    if (listing.zip64EndRecord) {
        EXPECT_EQ(file.eocdEntries, 0xFFFF);
        EXPECT_EQ(info.number_entry, WalkWithReader(DevicePath()).entries.size());
    } else {
        EXPECT_EQ(static_cast<long long>(info.number_entry), file.eocdEntries);
    }
    EXPECT_EQ(info.size_comment, file.commentLength);

    std::vector<char> comment(info.size_comment + 1, 'x');
    const int read =
        archive.ReadComment(comment.data(), static_cast<std::uint32_t>(comment.size()));
    if (listing.commentCutShort) {
        EXPECT_LT(read, 0);
        EXPECT_EQ(messages.Messages(),
                  (std::vector{ErrorBox(archive::kErrorReadingZipComment, u"Unzip")}));
        return;
    }
    EXPECT_EQ(read, static_cast<int>(info.size_comment));
    EXPECT_EQ(comment[info.size_comment], '\0');
    EXPECT_EQ(messages.Messages(), std::vector<RecordedMessage>{});
}

TEST_P(CorpusTest, PlaceholdersEntryRecordsAndExtraction) {
    const ManifestFile& file = GetParam();
    const Difference& listing = Listing();
    SCOPED_TRACE(listing.reason);
    const Walk walk = WalkWithReader(DevicePath());
    TempDir placeholders;
    TempDir extracted;
    MessageRecorder messages;
    archive::CUnzipArchive archive;
    archive.SetPath(DevicePath().c_str());

    archive.SetOutputDir(placeholders.DeviceBytes().c_str());
    if (!Walkable()) {
        EXPECT_EQ(archive.CreatePlaceholders(), 0);
        archive.SetOutputDir(extracted.DeviceBytes().c_str());
        EXPECT_EQ(archive.ExtractAll(), 0);
        const RecordedMessage detail = ErrorBox(archive::kErrorOpeningZipFile, u"r1ivuva");
        const RecordedMessage summary = ErrorBox(archive::kUnzipError, u"Unzip");
        EXPECT_EQ(messages.Messages(), (std::vector{detail, summary, detail, summary}));
        EXPECT_TRUE(FileNames(placeholders.Path()).empty());
        EXPECT_TRUE(FileNames(extracted.Path()).empty());
        return;
    }

    ASSERT_EQ(archive.CreatePlaceholders(), 1);
    EXPECT_EQ(messages.Messages(), std::vector<RecordedMessage>{});
    const auto bases = DistinctBaseNames(walk.entries);
    const std::set<std::string> placeholderNames = FileNames(placeholders.Path());
    EXPECT_EQ(placeholderNames.size(), bases.size());
    for (const auto& name : placeholderNames) {
        EXPECT_EQ(std::filesystem::file_size(placeholders / name), 0u) << name;
    }

    // Each base name finds the first entry that has it, with the real sizes of its ZIP64 extra
    // where the 32-bit record holds 0xFFFFFFFF.
    for (const auto& [base, entry] : bases) {
        unz_file_info info{};
        EXPECT_EQ(archive.GetEntryInfo(base.c_str(), &info), 1) << Hex(base);
        std::uint64_t compressed = entry->compressedSize;
        std::uint64_t uncompressed = entry->uncompressedSize;
        if (listing.zip64Sizes) {
            const auto manifest =
                std::find_if(file.entries.begin(), file.entries.end(),
                             [&](const ManifestEntry& e) { return e.nameHex == Hex(entry->name); });
            ASSERT_NE(manifest, file.entries.end()) << Hex(base);
            compressed = manifest->compressedSize;
            uncompressed = manifest->uncompressedSize;
        }
        EXPECT_EQ(info.compressed_size, compressed) << Hex(base);
        EXPECT_EQ(info.uncompressed_size, uncompressed) << Hex(base);
    }
    EXPECT_EQ(messages.Messages(), std::vector<RecordedMessage>{});

    // Extraction stops at the first entry that is neither stored nor deflated, whose data
    // cannot be opened, or whose data is damaged; everything before it stays extracted.
    const bool methodsReadable = std::all_of(file.entries.begin(), file.entries.end(), [](auto& e) {
        return e.method == "stored" || e.method == "deflate";
    });
    const bool damaged =
        std::any_of(file.entries.begin(), file.entries.end(), [](auto& e) { return e.damaged; });
    archive_test::FixedPassword password(listing.password != nullptr ? listing.password : "");
    if (listing.password != nullptr) {
        archive.SetPasswordProvider(&password);
    }
    archive.SetOutputDir(extracted.DeviceBytes().c_str());
    const int result = archive.ExtractAll();
    const std::set<std::string> extractedNames = FileNames(extracted.Path());
    if (methodsReadable && !listing.entryUnreadable && damaged) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(messages.Messages(), (std::vector{ErrorBox(u"Error reading ZIP file", u"r1ivuva"),
                                                    ErrorBox(archive::kUnzipError, u"Unzip")}));
        EXPECT_TRUE(std::includes(placeholderNames.begin(), placeholderNames.end(),
                                  extractedNames.begin(), extractedNames.end()));
        EXPECT_LT(extractedNames.size(), placeholderNames.size());
    } else if (methodsReadable && !listing.entryUnreadable) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(messages.Messages(), std::vector<RecordedMessage>{});
        EXPECT_EQ(extractedNames, placeholderNames);
        if (listing.password != nullptr) {
            // Asked once for the archive.
            EXPECT_EQ(password.asks, 1);
        }
        // The files hold their entries' contents: the sizes and CRC-32s of the manifest, which
        // another program read from the archive's bytes. (Compared as a whole, since the files'
        // names are the entries' names through a code page.)
        const std::vector<std::size_t> shown = WalkedManifestEntries(file, listing);
        std::multiset<std::pair<std::uint64_t, std::uint32_t>> want;
        for (const auto& [base, entry] : bases) {
            const ManifestEntry& manifest = file.entries[shown.at(entry - walk.entries.data())];
            want.emplace(manifest.uncompressedSize, manifest.crc32);
        }
        std::multiset<std::pair<std::uint64_t, std::uint32_t>> got;
        for (const std::string& name : extractedNames) {
            const std::string content = ReadContent(extracted / name);
            got.emplace(content.size(), Crc32(content));
        }
        EXPECT_EQ(got, want);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(messages.Messages(),
                  (std::vector{ErrorBox(archive::kErrorOpenZipFile, u"r1ivuva"),
                               ErrorBox(archive::kUnzipError, u"Unzip")}));
        EXPECT_TRUE(std::includes(placeholderNames.begin(), placeholderNames.end(),
                                  extractedNames.begin(), extractedNames.end()));
        EXPECT_LT(extractedNames.size(), placeholderNames.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusTest, testing::ValuesIn(Manifest()), RowName);

}  // namespace
