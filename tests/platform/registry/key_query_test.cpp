/*
 * Checks the reading side: the byte and wide value queries, the paths that Key::Open accepts, and
 * when a hive file is read again. The QueryRow table runs single queries over one seeded hive and
 * compares result, type, size and buffer, with filler values showing what was left alone. The
 * KeyOpenTest cases start from a hive with one value and open keys on it before or after changing
 * the file. Some of them forge the file's time stamps to tell remembered content from a fresh
 * read.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "tests/platform/registry/registry_folder.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"

namespace registry_test {
namespace {

using namespace platform::registry;

// "Str" is "abc" (4 bytes in the byte form, 8 in the wide form), "Wide" is 值 (3 + 1 bytes, or
// 2 + 2), "Num" a dword, "Blob" three bytes, "Empty" an empty string.
constexpr std::string_view kHive =
    "REGEDIT4\n\n"
    "[HKEY_CURRENT_USER\\Software\\Dunmere\\Sizes]\n"
    "\"Str\"=\"abc\"\n"
    "\"Wide\"=\"\xE5\x80\xBC\"\n"
    "\"Num\"=dword:01020304\n"
    "\"Blob\"=hex:0a,0b,0c\n"
    "\"Empty\"=\"\"\n"
    "@=\"d\"\n";

// No expected data byte in the table has this value, so a byte that still holds it was not
// written.
constexpr unsigned char kUntouched = 0xCC;
constexpr std::uint32_t kNoType = 0xDEADBEEF;

enum class Form { Bytes, Wide };

// Both sizes are in bytes, for the wide form too. The data must stay shorter than the test's
// 32-byte buffer, because the byte after it is checked as well.
struct QueryRow {
    const char* name;
    Form form;
    const char* value;
    std::uint32_t capacity;  // the size passed in
    bool withData;           // false: data is null, only the size is asked
    long result;
    std::uint32_t type;               // kNoType: type left untouched
    std::uint32_t size;               // the size passed back
    std::vector<unsigned char> data;  // the buffer's start afterwards
};

// Rows print as their names, so CTest lists readable cases.
using test_support::PrintTo;

class KeyQueryTest : public RegistryFolderTest, public testing::WithParamInterface<QueryRow> {};

TEST_P(KeyQueryTest, FollowsTheSizeRules) {
    const QueryRow& row = GetParam();
    WriteHive(kHive);
    const auto key = Key::Open(Hive::CurrentUser, u"Software\\Dunmere\\Sizes");
    ASSERT_TRUE(key);

    std::array<unsigned char, 32> buffer{};
    buffer.fill(kUntouched);
    std::uint32_t type = kNoType;
    // Goes in as the buffer's capacity and comes back as the size of the data, even when the
    // buffer was too small.
    std::uint32_t size = row.capacity;
    void* data = row.withData ? buffer.data() : nullptr;
    // The row's value is the name to query. Widening it char by char is right only because the
    // names are ASCII.
    std::string name(row.value);
    const long result =
        row.form == Form::Bytes
            ? key->QueryValueA(name, &type, data, &size)
            : key->QueryValueW(std::u16string(name.begin(), name.end()), &type, data, &size);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(size, row.size);
    // Takes as many bytes as the row lists, not as many as the call reported, so failing rows can
    // demand filler here.
    const std::vector<unsigned char> start(buffer.begin(), buffer.begin() + row.data.size());
    EXPECT_EQ(start, row.data);
    // Nothing beyond what the call reports may be written.
    EXPECT_EQ(buffer[row.data.size()], kUntouched);
}

using Bytes = std::vector<unsigned char>;
// Short for the table, where a row of U means that a failed call left no partial data: "Str" with
// capacity 3 reports size 4 and writes none of its bytes.
constexpr unsigned char U = kUntouched;

// Strings count their terminator: wide "abc" needs (3 + 1) * 2 = 8 bytes, so 7 gives
// kErrorMoreData. Capacity 0 succeeds with null data, which asks for the size, but fails with a
// buffer. Numbers and wide text are little-endian: 01020304 arrives as 4, 3, 2, 1 and U+503C as 3C
// 50. A missing value leaves type and size as they were passed in.
INSTANTIATE_TEST_SUITE_P(
    Sizes, KeyQueryTest,
    testing::Values(
        QueryRow{"BytesExactFit", Form::Bytes, "Str", 4, true, kErrorSuccess, kRegSz, 4,
                 Bytes{'a', 'b', 'c', 0}},
        QueryRow{"BytesNoRoomForTerminator", Form::Bytes, "Str", 3, true, kErrorMoreData, kRegSz, 4,
                 Bytes{U, U, U, U}},
        QueryRow{"BytesSizeOnly", Form::Bytes, "Str", 0, false, kErrorSuccess, kRegSz, 4, Bytes{}},
        QueryRow{"BytesLargerBuffer", Form::Bytes, "Str", 32, true, kErrorSuccess, kRegSz, 4,
                 Bytes{'a', 'b', 'c', 0}},
        QueryRow{"BytesOfWideText", Form::Bytes, "Wide", 4, true, kErrorSuccess, kRegSz, 4,
                 Bytes{0xE5, 0x80, 0xBC, 0}},
        QueryRow{"WideExactFit", Form::Wide, "Str", 8, true, kErrorSuccess, kRegSz, 8,
                 Bytes{'a', 0, 'b', 0, 'c', 0, 0, 0}},
        QueryRow{"WideOneByteShort", Form::Wide, "Str", 7, true, kErrorMoreData, kRegSz, 8,
                 Bytes{U, U, U, U, U, U, U, U}},
        QueryRow{"WideSizeOnly", Form::Wide, "Str", 0, false, kErrorSuccess, kRegSz, 8, Bytes{}},
        QueryRow{"WideOfWideText", Form::Wide, "Wide", 4, true, kErrorSuccess, kRegSz, 4,
                 Bytes{0x3C, 0x50, 0, 0}},
        QueryRow{"ZeroCapacity", Form::Wide, "Str", 0, true, kErrorMoreData, kRegSz, 8, Bytes{U}},
        QueryRow{"EmptyStringIsItsTerminator", Form::Wide, "Empty", 2, true, kErrorSuccess, kRegSz,
                 2, Bytes{0, 0}},
        QueryRow{"DefaultValueByEmptyName", Form::Bytes, "", 2, true, kErrorSuccess, kRegSz, 2,
                 Bytes{'d', 0}},
        QueryRow{"DwordInBothForms", Form::Wide, "Num", 4, true, kErrorSuccess, kRegDword, 4,
                 Bytes{4, 3, 2, 1}},
        QueryRow{"DwordTooSmallBuffer", Form::Bytes, "Num", 2, true, kErrorMoreData, kRegDword, 4,
                 Bytes{U, U, U, U}},
        QueryRow{"BinaryUnchangedInWideForm", Form::Wide, "Blob", 8, true, kErrorSuccess,
                 kRegBinary, 3, Bytes{0x0a, 0x0b, 0x0c}},
        QueryRow{"BinaryUnchangedInByteForm", Form::Bytes, "Blob", 3, true, kErrorSuccess,
                 kRegBinary, 3, Bytes{0x0a, 0x0b, 0x0c}},
        QueryRow{"NameInOtherCase", Form::Bytes, "sTR", 4, true, kErrorSuccess, kRegSz, 4,
                 Bytes{'a', 'b', 'c', 0}},
        QueryRow{"MissingValueChangesNothing", Form::Wide, "Nope", 8, true, kErrorFileNotFound,
                 kNoType, 8, Bytes{U, U}},
        QueryRow{"PrefixOfANameIsNotIt", Form::Bytes, "St", 8, true, kErrorFileNotFound, kNoType, 8,
                 Bytes{U}}),
    test_support::RowName());

class KeyOpenTest : public RegistryFolderTest {
  protected:
    void SetUp() override {
        WriteHive(
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Dunmere\\Unzip\\Recent File List]\n"
            "\"File1\"=\"\\\\a.zip\"\n");
    }

    static std::string QueryFile1() {
        const auto key =
            Key::Open(Hive::CurrentUser, u"Software\\Dunmere\\Unzip\\Recent File List");
        // "\a.zip" with its terminator takes 7 of the 16 bytes.
        std::array<char, 16> path{};
        std::uint32_t size = path.size();
        if (!key || key->QueryValueA("File1", nullptr, path.data(), &size) != kErrorSuccess) {
            return "<none>";
        }
        return path.data();
    }
};

TEST_F(KeyOpenTest, PathsMatchInAnyLetterCase) {
    for (const std::u16string_view path : {u"Software\\Dunmere\\Unzip\\Recent File List",
                                           u"SOFTWARE\\DUNMERE\\UNZIP\\RECENT FILE LIST",
                                           u"software\\dunmere\\unzip\\recent file list"}) {
        const auto key = Key::Open(Hive::CurrentUser, path);
        ASSERT_TRUE(key) << std::string(path.begin(), path.end());
        // With type, data and size all null the query only tests whether the value exists.
        EXPECT_EQ(key->QueryValueA("FILE1", nullptr, nullptr, nullptr), kErrorSuccess);
    }
}

TEST_F(KeyOpenTest, ParentsOfANamedKeyExistWithoutValues) {
    // The hive has a section for the deepest key only. Its parents, up to the root with the empty
    // path, open all the same but do not show the value of the key below them.
    for (const std::u16string_view path : {u"", u"Software", u"Software\\Dunmere\\Unzip"}) {
        const auto key = Key::Open(Hive::CurrentUser, path);
        ASSERT_TRUE(key) << std::string(path.begin(), path.end());
        EXPECT_EQ(key->QueryValueA("File1", nullptr, nullptr, nullptr), kErrorFileNotFound);
    }
}

TEST_F(KeyOpenTest, OtherPathsDoNotExist) {
    // Components must match whole, so "Dun" does not find "Dunmere". Leading, trailing and doubled
    // backslashes are not tidied away; such a path just names no key.
    for (const std::u16string_view path :
         {u"Software\\Dun", u"Software\\Dunmere\\Unzip\\Recent File List\\More",
          u"\\Software\\Dunmere", u"Software\\Dunmere\\", u"Software\\\\Dunmere", u"Other"}) {
        EXPECT_FALSE(Key::Open(Hive::CurrentUser, path)) << std::string(path.begin(), path.end());
    }
}

TEST_F(KeyOpenTest, TheHivesAreSeparateFiles) {
    // The same path exists in the current user's hive, which must not answer for this one.
    EXPECT_FALSE(Key::Open(Hive::LocalMachine, u"Software\\Dunmere"));
    // A section without values is enough for the key to exist, and the blank line after the header
    // may be missing.
    WriteHive("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Dunmere]\n", "HKLM.reg");
    EXPECT_TRUE(Key::Open(Hive::LocalMachine, u"Software\\Dunmere"));
}

TEST_F(KeyOpenTest, AKeyIsASnapshotTakenWhenOpened) {
    const auto key = Key::Open(Hive::CurrentUser, u"Software\\Dunmere\\Unzip\\Recent File List");
    ASSERT_TRUE(key);
    // The open key must answer from its own copy from here on, while a new Open has to notice that
    // the file is gone.
    std::filesystem::remove(HivePath());
    std::array<char, 16> path{};
    std::uint32_t size = path.size();
    EXPECT_EQ(key->QueryValueA("File1", nullptr, path.data(), &size), kErrorSuccess);
    EXPECT_STREQ(path.data(), "\\a.zip");
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, u"Software\\Dunmere\\Unzip\\Recent File List"));
}

// Rewrites the hive in place with `text` of the same size and gives it back the stamp (size,
// time, inode) it had before.
void RewriteKeepingTheStamp(const std::filesystem::path& hive, const std::string& text) {
    struct stat before {};
    // A failed assertion here leaves only this function; the calling test goes on.
    ASSERT_EQ(::stat(hive.c_str(), &before), 0);
    {
        // Opening for both reading and writing keeps the inode and does not truncate, hence the
        // need for text of equal size. The block closes the stream before the times are set back,
        // since a later flush would change them again.
        std::fstream file(hive, std::ios::in | std::ios::out | std::ios::binary);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Access time first, then modification time, as utimensat expects. The call cannot restore the
    // change time, so a reader that compared it would notice the rewrite.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, hive.c_str(), times, 0), 0);
}

TEST_F(KeyOpenTest, ASettledHiveIsReadOnceUntilItIsReplaced) {
    // Written an hour ago, as the last run's save would have left it.
    timespec old{};
    ::clock_gettime(CLOCK_REALTIME, &old);
    // An hour puts the last write far from the moment of reading, so an unchanged stamp can be
    // taken to mean unchanged content.
    old.tv_sec -= 3600;
    const timespec times[2] = {old, old};
    ASSERT_EQ(::utimensat(AT_FDCWD, HivePath().c_str(), times, 0), 0);
    // This first read is the one that is remembered, so the file has to be aged before it.
    EXPECT_EQ(QueryFile1(), "\\a.zip");

    std::string text = ReadHive();
    // Five characters for five: the file's size, part of the stamp, stays the same.
    text.replace(text.find("a.zip"), 5, "b.zip");
    RewriteKeepingTheStamp(HivePath(), text);
    // The disk already says b.zip; the old answer proves that the remembered content was used.
    EXPECT_EQ(QueryFile1(), "\\a.zip");  // not read again

    // Replaced, as every save replaces it: read again.
    test_support::WriteBytes(HivePath("next"), text);
    // The renamed file brings its own inode and a recent time, so the stamp no longer matches.
    std::filesystem::rename(HivePath("next"), HivePath());
    EXPECT_EQ(QueryFile1(), "\\b.zip");
}

TEST_F(KeyOpenTest, AHiveChangedWithinItsStampsGranularityIsReadAgain) {
    // Unlike in the test above, the hive was written only a moment ago by SetUp. Another write
    // could fall within the same time stamp, so this read must not be relied on later.
    EXPECT_EQ(QueryFile1(), "\\a.zip");
    std::string text = ReadHive();
    text.replace(text.find("a.zip"), 5, "b.zip");
    RewriteKeepingTheStamp(HivePath(), text);
    EXPECT_EQ(QueryFile1(), "\\b.zip");
}

TEST_F(KeyOpenTest, DataWithoutASizeIsRefused) {
    const auto key = Key::Open(Hive::CurrentUser, u"Software\\Dunmere\\Unzip\\Recent File List");
    ASSERT_TRUE(key);
    std::array<char, 16> path{};
    std::uint32_t type = kNoType;
    // Data without a size gives the call no capacity to respect, so it is an error, whereas
    // leaving out both is allowed. The buffer began zeroed, and its first byte shows that no text
    // was copied.
    EXPECT_EQ(key->QueryValueA("File1", &type, path.data(), nullptr), kErrorInvalidParameter);
    EXPECT_EQ(path[0], '\0');
}

TEST_F(KeyOpenTest, OpeningNeverCreatesAFile) {
    // Removes the hive from SetUp, so the folder is empty and even a lock file, such as a save
    // leaves, would show up below.
    std::filesystem::remove(HivePath());
    EXPECT_FALSE(Key::Open(Hive::CurrentUser, u"Software"));
    EXPECT_EQ(FolderNames(), std::set<std::string>{});
}

}  // namespace
}  // namespace registry_test
