// The three writing operations (placeholders, extract one entry, extract all) over archives
// that each show one rule: which entries count, what their base names are, which entry a name
// finds, and the message boxes, in order, with the result the caller gets.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>

#include <string>
#include <vector>

#include "archive/central_directory.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/row_name.h"

namespace {

using archive_test::ArchiveSandbox;
using archive_test::Box;
using archive_test::FilesIn;
using archive_test::kOpenEntry;
using archive_test::kOpeningOutput;
using archive_test::kOpeningZip;
using archive_test::kOpeningZipForEntry;
using archive_test::kReadingZip;
using archive_test::kRequestError;
using archive_test::kUnzipError;
using test_support::RecordedMessage;
using test_support::ZipEntry;

enum class Operation { Placeholders, ExtractEntry, ExtractAll };
enum class Destination { Existing, Missing };

struct OperationRow {
    const char* name;
    std::vector<ZipEntry> entries;
    Operation operation;
    std::string request;  // for ExtractEntry; "<out>" stands for the output directory's bytes
    int result;
    std::vector<RecordedMessage> messages;
    std::map<std::string, std::string> files;  // the output directory afterwards
    Destination destination = Destination::Existing;
    std::string prefix = {};  // bytes in front of the archive
};

using test_support::PrintTo;

ZipEntry Stored(std::string name, std::string data) {
    return {.name = std::move(name), .data = std::move(data)};
}

ZipEntry Deflated(std::string name, std::string data) {
    return {.name = std::move(name), .data = std::move(data), .method = 8};
}

ZipEntry Folder(std::string name) {
    return {.name = std::move(name)};
}

// A name of exactly `length` bytes: folders ("d/", the first one "xd/" for an odd count) in
// front of `tail`.
std::string NameOfLength(std::size_t length, std::string_view tail) {
    const std::size_t padding = length - tail.size();
    std::string name(padding % 2, 'x');
    for (std::size_t i = 0; i < padding / 2; ++i) {
        name += "d/";
    }
    return name + std::string(tail);
}

const std::vector<OperationRow>& Rows() {
    static const std::vector<OperationRow> rows = {
        // An archive without entries: the open fails at the first entry.
        {"EmptyArchivePlaceholders",
         {},
         Operation::Placeholders,
         "",
         0,
         {kOpeningZip, kUnzipError},
         {}},
        {"EmptyArchiveWithBytesInFrontPlaceholders",
         {},
         Operation::Placeholders,
         "",
         0,
         {kOpeningZip, kUnzipError},
         {},
         Destination::Existing,
         "not a zip file"},
        {"EmptyArchiveExtractAll",
         {},
         Operation::ExtractAll,
         "",
         0,
         {kOpeningZip, kUnzipError},
         {}},
        {"EmptyArchiveExtractEntry",
         {},
         Operation::ExtractEntry,
         "a.txt",
         0,
         {kOpeningZipForEntry, kRequestError},
         {}},

        // A method other than stored and deflated cannot be opened; no file is created.
        {"Method12ExtractEntry",
         {{.name = "a.bz2", .data = "BZh9", .method = 12}},
         Operation::ExtractEntry,
         "a.bz2",
         0,
         {kOpenEntry, kRequestError},
         {}},
        {"Method12StopsExtractAll",
         {Stored("first.txt", "1"),
          {.name = "odd.bin", .data = "2", .method = 12},
          Stored("last.txt", "3")},
         Operation::ExtractAll,
         "",
         0,
         {kOpenEntry, kUnzipError},
         {{"first.txt", "1"}}},
        {"Method12StillGetsAPlaceholder",
         {Stored("first.txt", "1"), {.name = "odd.bin", .data = "2", .method = 12}},
         Operation::Placeholders,
         "",
         1,
         {},
         {{"first.txt", ""}, {"odd.bin", ""}}},

        // No directory is created for a destination that does not exist.
        {"MissingDestinationPlaceholders",
         {Stored("a.txt", "1")},
         Operation::Placeholders,
         "",
         0,
         {kOpeningOutput, kUnzipError},
         {},
         Destination::Missing},
        {"MissingDestinationExtractAll",
         {Stored("a.txt", "1")},
         Operation::ExtractAll,
         "",
         0,
         {kOpeningOutput, kUnzipError},
         {},
         Destination::Missing},
        {"MissingDestinationExtractEntry",
         {Stored("a.txt", "1")},
         Operation::ExtractEntry,
         "a.txt",
         0,
         {kOpeningOutput, kRequestError},
         {},
         Destination::Missing},

        {"NoMatchShowsOnlyTheSummary",
         {Stored("a.txt", "1")},
         Operation::ExtractEntry,
         "b.txt",
         0,
         {kRequestError},
         {}},
        {"ZeroByteEntry",
         {Stored("empty.txt", "")},
         Operation::ExtractEntry,
         "empty.txt",
         1,
         {},
         {{"empty.txt", ""}}},
        {"DeflatedEntry",
         {Deflated("text.txt", std::string(50000, 'z'))},
         Operation::ExtractEntry,
         "text.txt",
         1,
         {},
         {{"text.txt", std::string(50000, 'z')}}},
        // Data that ends before its stated size is damaged: no file of that name.
        {"StoredStatedSizeLargerThanData",
         {{.name = "short.txt", .data = "hello", .statedUncompressedSize = 100}},
         Operation::ExtractEntry,
         "short.txt",
         0,
         {kReadingZip, kRequestError},
         {}},

        // Same base name in two folders: the first entry keeps the name, the later one is
        // numbered before its extension, and each name reaches its own entry.
        {"SameBaseNamePlaceholders",
         {Stored("docs/readme.txt", "first"), Stored("old\\readme.txt", "second")},
         Operation::Placeholders,
         "",
         1,
         {},
         {{"readme (2).txt", ""}, {"readme.txt", ""}}},
        {"SameBaseNameExtractEntryFindsTheFirst",
         {Stored("docs/readme.txt", "first"), Stored("old\\readme.txt", "second")},
         Operation::ExtractEntry,
         "readme.txt",
         1,
         {},
         {{"readme.txt", "first"}}},
        {"SameBaseNameExtractEntryOfTheNumberedName",
         {Stored("docs/readme.txt", "first"), Stored("old\\readme.txt", "second")},
         Operation::ExtractEntry,
         "README (2).TXT",
         1,
         {},
         {{"README (2).TXT", "second"}}},
        {"SameBaseNameExtractAllWritesEach",
         {Stored("docs/readme.txt", "first"), Stored("old\\readme.txt", "second")},
         Operation::ExtractAll,
         "",
         1,
         {},
         {{"readme (2).txt", "second"}, {"readme.txt", "first"}}},
        // A number that another entry's own name holds is passed over, whichever comes first.
        {"NumberedNameOfAnotherEntryIsPassedOver",
         {Stored("a/x.txt", "1"), Stored("b/x.txt", "2"), Stored("x (2).txt", "3")},
         Operation::ExtractAll,
         "",
         1,
         {},
         {{"x (2).txt", "3"}, {"x (3).txt", "2"}, {"x.txt", "1"}}},
        {"NumberedNameOfNoEntryMatchesNothing",
         {Stored("a/x.txt", "1"), Stored("b/x.txt", "2")},
         Operation::ExtractEntry,
         "x (3).txt",
         0,
         {kRequestError},
         {}},

        {"DrivePrefixesAndServerNames",
         {Stored("C:\\work\\a.txt", "1"), Stored("D:/work/b.txt", "2"), Stored("C:c.txt", "3"),
          Stored("\\\\server\\x.txt", "4"), Stored("/abs/y.txt", "5")},
         Operation::ExtractAll,
         "",
         1,
         {},
         {{"a.txt", "1"}, {"b.txt", "2"}, {"C:c.txt", "3"}, {"x.txt", "4"}, {"y.txt", "5"}}},

        // Shift_JIS 0x95 0x5C: the trail byte counts as a backslash.
        // Two-byte characters are whole: a trail byte 0x5C (GBK 95 5C is U+661E) is no
        // separator, at the end of a name or inside it.
        {"TrailByte5CAtTheEndIsNoFolder",
         {Stored("\x95\x5c", "1"), Stored("ok.txt", "2")},
         Operation::Placeholders,
         "",
         1,
         {},
         {{"ok.txt", ""}, {"\xe6\x98\x9e", ""}}},
        {"TrailByte5CInsideIsNoSeparator",
         {Stored("ab\x95\x5c"
                 "cd.txt",
                 "1")},
         Operation::ExtractEntry,
         "ab\x95\x5c"
         "cd.txt",
         1,
         {},
         {{"ab\xe6\x98\x9e"
           "cd.txt",
           "1"}}},

        // Letter case: names match without regard to ASCII case, the file takes the request's.
        {"RequestInOtherCaseKeepsItsCase",
         {Stored("Readme.TXT", "data")},
         Operation::ExtractEntry,
         "README.txt",
         1,
         {},
         {{"README.txt", "data"}}},
        {"NamesDifferingInCaseGetAPlaceholderEach",
         {Stored("Readme.txt", "1"), Stored("README.TXT", "2")},
         Operation::Placeholders,
         "",
         1,
         {},
         {{"README (2).TXT", ""}, {"Readme.txt", ""}}},
        {"NamesDifferingInCaseExtractAllWritesEach",
         {Stored("Readme.txt", "1"), Stored("README.TXT", "2")},
         Operation::ExtractAll,
         "",
         1,
         {},
         {{"README (2).TXT", "2"}, {"Readme.txt", "1"}}},
        {"WholePathRequestUsesItsBaseName",
         {Stored("docs/readme.txt", "r")},
         Operation::ExtractEntry,
         "<out>\\readme.txt",
         1,
         {},
         {{"readme.txt", "r"}}},
        {"SlashIsNoSeparatorInARequest",
         {Stored("docs/readme.txt", "r")},
         Operation::ExtractEntry,
         "docs/readme.txt",
         0,
         {kRequestError},
         {}},

        {"FolderEntriesAreSkipped",
         {Folder("docs/"), Folder("old\\"), Stored("docs/a.txt", "a")},
         Operation::ExtractAll,
         "",
         1,
         {},
         {{"a.txt", "a"}}},
        {"FolderEntriesNeverMatch",
         {Folder("docs/"), Stored("docs/a.txt", "a")},
         Operation::ExtractEntry,
         "docs",
         0,
         {kRequestError},
         {}},
        {"EmptyNameIsSkipped",
         {Stored("", "x"), Stored("b.txt", "b")},
         Operation::ExtractAll,
         "",
         1,
         {},
         {{"b.txt", "b"}}},

        // A name of 260 bytes or more is cut to 259; its entry stays reachable by the cut name.
        {"Name259BytesIsWhole",
         {Stored(NameOfLength(259, "whole.txt"), "w")},
         Operation::ExtractEntry,
         "whole.txt",
         1,
         {},
         {{"whole.txt", "w"}}},
        // The base name comes from the whole stored name; a base name of 260 bytes or more is
        // skipped by every walk, as a folder is.
        {"BaseName260BytesIsSkipped",
         {Stored(std::string(260, 'n'), "c"), Stored("ok.txt", "2")},
         Operation::Placeholders,
         "",
         1,
         {},
         {{"ok.txt", ""}}},
        {"DeepPathKeepsItsBaseName",
         {Stored(NameOfLength(300, "base.txt"), "long"), Stored("d", "the d file")},
         Operation::ExtractEntry,
         "base.txt",
         1,
         {},
         {{"base.txt", "long"}}},
        {"SlashAfter259BytesStillSeparates",
         {Stored(NameOfLength(259, "/") + "tail.txt", "t")},
         Operation::ExtractAll,
         "",
         1,
         {},
         {{"tail.txt", "t"}}},
        // A placeholder that cannot be made ends the walk: the files before it stay, with
        // folders skipped between them, and nothing after it is made.
        {"PlaceholderThatDoesNotFitEndsTheWalk",
         {Stored("a.txt", "1"), Folder("docs/"), Stored("docs/b.txt", "2"),
          Stored(std::string(258, 'w'), "3"), Stored("c.txt", "4")},
         Operation::Placeholders,
         "",
         0,
         {kOpeningOutput, kUnzipError},
         {{"a.txt", ""}, {"b.txt", ""}}},
        // Base names "." and ".." are skipped as folders are; the archive still opens.
        {"DotBaseNamesAreSkipped",
         {Stored("a/.", "dot"), Stored("..", "dots"), Stored("ok.txt", "2")},
         Operation::Placeholders,
         "",
         1,
         {},
         {{"ok.txt", ""}}},

        // A damaged central directory record ends the walk as if the list had ended.
        {"DamagedRecordEndsExtractAll",
         {Stored("a.txt", "a"),
          {.name = "b.txt", .data = "b", .damagedCentralRecord = true},
          Stored("c.txt", "c")},
         Operation::ExtractAll,
         "",
         1,
         {},
         {{"a.txt", "a"}}},
        {"DamagedRecordHidesLaterEntries",
         {Stored("a.txt", "a"),
          {.name = "b.txt", .data = "b", .damagedCentralRecord = true},
          Stored("c.txt", "c")},
         Operation::ExtractEntry,
         "c.txt",
         0,
         {kRequestError},
         {}},

        // GBK name bytes become the file name through code page 936.
        {"GbkNamePlaceholder",
         {Stored("\xc4\xe3\xba\xc3.txt", "")},
         Operation::Placeholders,
         "",
         1,
         {},
         {{"\xe4\xbd\xa0\xe5\xa5\xbd.txt", ""}}},
    };
    return rows;
}

class OperationTest : public testing::TestWithParam<OperationRow> {};

TEST_P(OperationTest, ResultMessagesAndFiles) {
    const OperationRow& row = GetParam();
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = row.entries, .prefix = row.prefix});
    const std::filesystem::path out =
        row.destination == Destination::Existing ? sandbox.OutputDir() : sandbox.Root() / "missing";
    sandbox.SetOutputDir(out);

    int result = -1;
    switch (row.operation) {
        case Operation::Placeholders:
            result = sandbox.Archive().CreatePlaceholders();
            break;
        case Operation::ExtractAll:
            result = sandbox.Archive().ExtractAll();
            break;
        case Operation::ExtractEntry: {
            std::string request = row.request;
            if (const auto at = request.find("<out>"); at != std::string::npos) {
                request.replace(at, 5, sandbox.Root().DeviceBytes() + "\\out");
            }
            result = sandbox.Archive().ExtractEntry(request.c_str());
            break;
        }
    }
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(sandbox.Messages(), row.messages);
    EXPECT_EQ(FilesIn(out), row.files);
    EXPECT_EQ(std::filesystem::exists(out), row.destination == Destination::Existing);
}

INSTANTIATE_TEST_SUITE_P(Walks, OperationTest, testing::ValuesIn(Rows()), test_support::RowName());

std::vector<OperationRow> PlaceholderRows() {
    std::vector<OperationRow> rows;
    for (const OperationRow& row : Rows()) {
        if (row.operation == Operation::Placeholders) {
            rows.push_back(row);
        }
    }
    return rows;
}

// The open flow makes the placeholders from the walk it read the archive with: every row of
// the placeholders above gives the same result, boxes and files that way. An archive the walk
// cannot open gives no walk, and the placeholders then walk on their own, as before.
class PlaceholdersFromWalkTest : public testing::TestWithParam<OperationRow> {};

TEST_P(PlaceholdersFromWalkTest, GiveWhatTheirOwnWalkGives) {
    const OperationRow& row = GetParam();
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = row.entries, .prefix = row.prefix});
    const std::filesystem::path out =
        row.destination == Destination::Existing ? sandbox.OutputDir() : sandbox.Root() / "missing";
    sandbox.SetOutputDir(out);
    const std::optional<archive::CentralDirectory> walked =
        archive::CentralDirectory::Read(sandbox.Archive().GetPath());

    EXPECT_EQ(sandbox.Archive().CreatePlaceholders(walked ? &*walked : nullptr), row.result);
    EXPECT_EQ(sandbox.Messages(), row.messages);
    EXPECT_EQ(FilesIn(out), row.files);
}

INSTANTIATE_TEST_SUITE_P(Walks, PlaceholdersFromWalkTest, testing::ValuesIn(PlaceholderRows()),
                         test_support::RowName());

// The clearing that comes between the walk and the placeholders may remove the archive itself
// (one opened from the workspace): the placeholders then fail as their own walk would.
TEST(PlaceholdersFromWalk, ArchiveRemovedSinceTheWalkCannotBeOpened) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {Stored("a.txt", "a"), Stored("b.txt", "b")}});
    sandbox.SetOutputDir(sandbox.OutputDir());
    const std::optional<archive::CentralDirectory> walked =
        archive::CentralDirectory::Read(sandbox.Archive().GetPath());
    ASSERT_TRUE(walked.has_value());
    ASSERT_EQ(walked->size(), 2u);
    std::filesystem::remove(sandbox.ArchivePath());

    EXPECT_EQ(sandbox.Archive().CreatePlaceholders(&*walked), 0);
    EXPECT_EQ(sandbox.Messages(), (std::vector<RecordedMessage>{kOpeningZip, kUnzipError}));
    EXPECT_TRUE(FilesIn(sandbox.OutputDir()).empty());
}

}  // namespace
