// Extract all and Extract that keep the entries' folders: the folder parts a stored name gives,
// with every part that would lead out of the output folder dropped; the files landing under
// their folders; a link or a file in the way refused, never followed.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/entry_names.h"
#include "archive/output_target.h"
#include "platform/host_folder.h"
#include "tests/archive/archive_test_helpers.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"

namespace {

using archive_test::ArchiveSandbox;
using test_support::PrintTo;
using test_support::ZipEntry;

// One stored name and the folders it should give. The expected parts run from the outermost folder
// inwards, leave out the base name, and stay in the bytes of the row's own code page: the Big5 row
// expects A5 5C back, not UTF-8.
struct FolderPartsRow {
    const char* name;
    std::string stored;
    std::uint32_t codePage;
    std::vector<std::string> parts;
};

// A ".." is dropped on its own and does not cancel the part before it: "../../a/../b/x.txt" gives
// a and b, where resolving the path would leave b alone.
const FolderPartsRow kFolderPartsRows[] = {
    {"no_folder", "a.txt", 936, {}},
    {"slashes", "src/lib/util.c", 936, {"src", "lib"}},
    {"backslashes", "src\\lib\\util.c", 936, {"src", "lib"}},
    {"parents_dropped", "../../a/../b/x.txt", 936, {"a", "b"}},
    {"dots_and_empty_parts_dropped", "./a//./b/x.txt", 936, {"a", "b"}},
    {"root_dropped", "/etc/passwd", 936, {"etc"}},
    {"drive_dropped", "C:\\Windows\\x.txt", 936, {"Windows"}},
    // 許 in Big5 is A5 5C: its trail byte is no separator.
    {"big5_trail_byte_is_no_separator", "\xA5\x5C/x.txt", 950, {"\xA5\x5C"}},
    {"gbk_folder", "\xCF\xEE\xC4\xBF/x.txt", 936, {"\xCF\xEE\xC4\xBF"}},
};

class FolderPartsTest : public testing::TestWithParam<FolderPartsRow> {};

TEST_P(FolderPartsTest, DropWhatLeadsOut) {
    EXPECT_EQ(archive::FolderPartsOfEntryName(GetParam().stored, GetParam().codePage),
              GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderPartsTest, testing::ValuesIn(kFolderPartsRows),
                         test_support::RowName());

// Keeps the entries' folders in the sandbox's output folder, opened as the commands open theirs.
struct KeptFoldersTarget {
    // The comma expression creates the output folder before the open, inside the initialiser
    // because the member is built there. A folder that already exists is left as it is, so a test
    // may put files or links in it first.
    explicit KeptFoldersTarget(const ArchiveSandbox& sandbox)
        : folder((std::filesystem::create_directories(sandbox.OutputDir()),
                  platform::HostFolder::Open(sandbox.OutputDir().string()))) {}
    // The target holds a pointer to this object's folder, so the object has to outlive every
    // extraction that uses the target.
    archive::OutputTarget Target() const {
        return {.folder = &folder, .layout = archive::FolderLayout::KeepFolders};
    }
    platform::HostFolder folder;
};

// A name that ends in a slash, with empty data, stands for a folder entry.
ZipEntry File(std::string name, std::string data) {
    ZipEntry entry;
    entry.name = std::move(name);
    entry.data = std::move(data);
    return entry;
}

// Every regular file under `root`, as "relative/path=content".
std::map<std::string, std::string> TreeOf(const std::filesystem::path& root) {
    // Folders are not listed, so an empty one left in the tree would not show in a comparison. The
    // walk does not enter linked directories, which is the iterator's default.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), root).string()] =
                test_support::ReadBytes(entry.path());
        }
    }
    return files;
}

TEST(KeptFolders, ExtractAllPutsEveryFileUnderItsFoldersInside) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive(
        {.entries = {File("top.txt", "t"), File("docs/", ""), File("docs/a/b.txt", "b"),
                     File("../up.txt", "u"), File("/abs/r.txt", "r")}});
    const KeptFoldersTarget kept(sandbox);

    ASSERT_EQ(sandbox.Archive().ExtractAll(kept.Target()), 1);

    EXPECT_EQ(TreeOf(sandbox.OutputDir()),
              (std::map<std::string, std::string>{
                  {"top.txt", "t"}, {"docs/a/b.txt", "b"}, {"up.txt", "u"}, {"abs/r.txt", "r"}}));
    // This is where "../up.txt" would have landed had its first part been followed from the output
    // folder.
    EXPECT_FALSE(std::filesystem::exists(sandbox.Root() / "up.txt"));
    EXPECT_TRUE(sandbox.Messages().empty());
}

TEST(KeptFolders, ExtractOfOneNameKeepsItsFolders) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {File("src/lib/util.c", "u"), File("other.c", "o")}});
    const KeptFoldersTarget kept(sandbox);
    // The request is a base name without folders; src and lib in the result come from the stored
    // name of the entry it finds.
    const char* names[] = {"util.c"};

    ASSERT_EQ(sandbox.Archive().ExtractEntries(names, kept.Target()), 1);

    EXPECT_EQ(TreeOf(sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"src/lib/util.c", "u"}}));
}

// Rows number the later of entries that share a base name; under their own folders such
// entries part by folder, so they keep their own names there. Only two of one folder (in letter
// case too) still need the row's number.
TEST(KeptFolders, EntriesSharingABaseNameKeepTheirOwnNamesInTheirFolders) {
    ArchiveSandbox sandbox;
    // As rows these are README.md, README (2).md, README (3).md and readme (4).md. The second and
    // third are alone in their folders and drop the number. The last meets docs/README.md when
    // case is ignored, so it keeps the row's number 4, although it is only the second of its
    // folder.
    sandbox.WriteArchive({.entries = {File("docs/README.md", "d"), File("src/README.md", "s"),
                                      File("a/b/README.md", "b"), File("docs/readme.md", "r")}});
    const KeptFoldersTarget kept(sandbox);

    ASSERT_EQ(sandbox.Archive().ExtractAll(kept.Target()), 1);

    EXPECT_EQ(TreeOf(sandbox.OutputDir()), (std::map<std::string, std::string>{
                                               {"docs/README.md", "d"},
                                               {"src/README.md", "s"},
                                               {"a/b/README.md", "b"},
                                               {"docs/readme (4).md", "r"},
                                           }));
    EXPECT_TRUE(sandbox.Messages().empty());
}

TEST(KeptFolders, ExtractOfANumberedRowKeepsTheEntrysOwnName) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {File("docs/README.md", "d"), File("src/README.md", "s")}});
    const KeptFoldersTarget kept(sandbox);
    // No entry is stored under this name: it is the row name of src/README.md, the second to share
    // the base name. The request finds the entry by it, yet the file is written as README.md.
    const char* names[] = {"README (2).md"};

    ASSERT_EQ(sandbox.Archive().ExtractEntries(names, kept.Target()), 1);

    EXPECT_EQ(TreeOf(sandbox.OutputDir()),
              (std::map<std::string, std::string>{{"src/README.md", "s"}}));
}

// Something that already stands in the output folder under the name "src", which the second entry
// needs as its folder.
struct InTheWayRow {
    const char* name;
    bool link;  // a link to a folder outside, else a file
};

const InTheWayRow kInTheWayRows[] = {{"link_to_a_folder_outside", true},
                                     {"file_of_the_folders_name", false}};

class KeptFoldersInTheWayTest : public testing::TestWithParam<InTheWayRow> {};

TEST_P(KeptFoldersInTheWayTest, FailsTheEntryAndWritesNothingOutside) {
    ArchiveSandbox sandbox;
    // The entry without a folder comes first, so the test can also show that a file written before
    // the failure stays.
    sandbox.WriteArchive({.entries = {File("first.txt", "1"), File("src/main.c", "m")}});
    const std::filesystem::path outside = sandbox.Root() / "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(sandbox.OutputDir());
    if (GetParam().link) {
        // Following this link would put main.c into the outside folder, which has to be empty at
        // the end.
        std::filesystem::create_directory_symlink(outside, sandbox.OutputDir() / "src");
    } else {
        test_support::WriteBytes(sandbox.OutputDir() / "src", "a file");
    }
    const KeptFoldersTarget kept(sandbox);

    EXPECT_EQ(sandbox.Archive().ExtractAll(kept.Target()), 0);

    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_EQ(test_support::ReadBytes(sandbox.OutputDir() / "first.txt"), "1");
    // Both obstacles give the same two boxes: the output that could not be opened, then the
    // summary of the failed operation.
    EXPECT_EQ(sandbox.Messages(),
              (std::vector{archive_test::kOpeningOutput, archive_test::kUnzipError}));
}

INSTANTIATE_TEST_SUITE_P(Obstacles, KeptFoldersInTheWayTest, testing::ValuesIn(kInTheWayRows),
                         test_support::RowName());

TEST(KeptFolders, OffExtractionStaysFlat) {
    ArchiveSandbox sandbox;
    sandbox.WriteArchive({.entries = {File("src/lib/util.c", "u")}});

    // Without a target the files go to the sandbox's output folder by base name alone, so
    // src/lib/util.c becomes util.c.
    ASSERT_EQ(sandbox.Archive().ExtractAll(), 1);

    EXPECT_EQ(TreeOf(sandbox.OutputDir()), (std::map<std::string, std::string>{{"util.c", "u"}}));
}

}  // namespace
