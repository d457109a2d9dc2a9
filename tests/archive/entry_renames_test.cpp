// The names that entries sharing a base name are told apart by: the first keeps the base name,
// the later ones get the lowest number before their extension that no name of the archive has,
// and an archive without such entries renames nothing. Each row is read both ways, from a walk
// of the archive and from the open archive itself.

#include "archive/entry_renames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "archive/central_directory.h"
#include "archive/entry_names.h"
#include "archive/zip_handle.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

using archive::EntryRenames;

struct RenameRow {
    const char* name;
    std::vector<std::string> entries;  // stored names, in central-directory order
    // The name each entry goes by; "" for one that every walk skips.
    std::vector<std::string> names;
    std::uint32_t codePage = 936;
};

using test_support::PrintTo;

// The name each entry of `walked` goes by, from its renames.
std::vector<std::string> NamesGiven(const archive::CentralDirectory& walked,
                                    const EntryRenames& renames, std::uint32_t codePage) {
    std::vector<std::string> names;
    for (std::size_t position = 0; position < walked.size(); ++position) {
        std::string stored(walked.NameOf(walked[position]));
        stored.push_back('\0');
        const auto base = archive::BaseNameOfEntryName(stored, codePage);
        names.emplace_back(base ? renames.NameOf(position).value_or(*base) : "");
    }
    return names;
}

class EntryRenamesTest : public testing::TestWithParam<RenameRow> {
  protected:
    void SetUp() override {
        test_support::ZipArchive zip;
        for (const std::string& name : GetParam().entries) {
            zip.entries.push_back({.name = name, .data = "x"});
        }
        test_support::WriteZip(m_dir.Path(), "a.zip", zip);
        m_path = m_dir.DevicePath("a.zip");
    }

    test_support::TempDir m_dir;
    std::u16string m_path;
};

TEST_P(EntryRenamesTest, FromTheWalk) {
    const auto walked = archive::CentralDirectory::Read(m_path.c_str());
    ASSERT_TRUE(walked.has_value());
    const EntryRenames renames = EntryRenames::Of(*walked, GetParam().codePage);
    EXPECT_EQ(NamesGiven(*walked, renames, GetParam().codePage), GetParam().names);
}

// The open archive's renames are the walk's, and each given name leads back to its entry.
TEST_P(EntryRenamesTest, FromTheOpenArchiveAndBack) {
    const auto walked = archive::CentralDirectory::Read(m_path.c_str());
    ASSERT_TRUE(walked.has_value());
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(m_path.c_str());
    ASSERT_TRUE(zip);
    const EntryRenames renames = EntryRenames::OfZip(zip.get(), GetParam().codePage);
    EXPECT_EQ(NamesGiven(*walked, renames, GetParam().codePage), GetParam().names);
    const EntryRenames fromWalk = EntryRenames::Of(*walked, GetParam().codePage);
    EXPECT_EQ(renames.size(), fromWalk.size());
    for (std::size_t position = 0; position < GetParam().names.size(); ++position) {
        if (const auto given = renames.NameOf(position)) {
            EXPECT_TRUE(EntryRenames::MayBeGiven(*given)) << *given;
            EXPECT_EQ(renames.PositionOf(*given), position) << *given;
            // In another letter case, as a workspace of another spelling would ask.
            EXPECT_EQ(renames.PositionOf(archive::FoldedName(*given, GetParam().codePage)),
                      position)
                << *given;
        }
    }
}

// "项目/文档/README.md" in UTF-8, "中文.txt" in GBK.
const std::string kProjectReadme = "\xE9\xA1\xB9\xE7\x9B\xAE/\xE6\x96\x87\xE6\xA1\xA3/README.md";
const std::string kGbkChinese = "\xD6\xD0\xCE\xC4";

const RenameRow kRows[] = {
    {"NoSharedNamesRenameNothing", {"a.txt", "docs/b.txt", "docs/"}, {"a.txt", "b.txt", ""}},
    {"ThreeReadmesInAFolderTree",
     {"docs/README.md", "src/README.md", kProjectReadme},
     {"README.md", "README (2).md", "README (3).md"},
     65001},
    {"NamesDifferingInCase", {"README.md", "readme.md"}, {"README.md", "readme (2).md"}},
    {"FoldersAndEmptyNamesAreNoNames",
     {"a/", "x.txt", "", "b\\x.txt"},
     {"", "x.txt", "", "x (2).txt"}},
    // A number whose name an entry has, before or after, is passed over.
    {"NumberOfAnEarlierEntryIsPassedOver",
     {"x (2).txt", "a/x.txt", "b/x.txt"},
     {"x (2).txt", "x.txt", "x (3).txt"}},
    {"NumberOfALaterEntryIsPassedOver",
     {"a/x.txt", "b/x.txt", "X (2).TXT"},
     {"x.txt", "x (3).txt", "X (2).TXT"}},
    // A given name is a name of the archive too: a later entry of that name is numbered.
    {"NumberedNamesOfTwoBaseNames",
     {"a/x (2).txt", "a/x.txt", "b/x.txt", "b/x (2).txt"},
     {"x (2).txt", "x.txt", "x (3).txt", "x (2) (2).txt"}},
    {"NoExtension", {"Makefile", "sub/Makefile"}, {"Makefile", "Makefile (2)"}},
    {"LeadingDotIsNoExtension", {".profile", "home/.profile"}, {".profile", ".profile (2)"}},
    {"LastDotStartsTheExtension",
     {"a/data.tar.gz", "b/data.tar.gz"},
     {"data.tar.gz", "data.tar (2).gz"}},
    {"GbkNames",
     {"a/" + kGbkChinese + ".txt", "b/" + kGbkChinese + ".txt"},
     {kGbkChinese + ".txt", kGbkChinese + " (2).txt"}},
    // GBK 81 61 and 81 41 are two characters, whose trail bytes do not fold.
    {"TrailBytesThatLookLikeLettersDiffer",
     {"\x81"
      "a.txt",
      "\x81"
      "A.txt"},
     {"\x81"
      "a.txt",
      "\x81"
      "A.txt"}},
    // A name at the longest a base name may be: the stem is cut between characters, so that
    // the numbered name is no longer, and the two-byte character before the cut is not split.
    {"LongestNameIsCutBeforeTheNumber",
     {std::string(250, 'n') + kGbkChinese + ".txt",
      "d/" + std::string(250, 'n') + kGbkChinese + ".txt"},
     {std::string(250, 'n') + kGbkChinese + ".txt", std::string(250, 'n') + " (2).txt"}},
};

INSTANTIATE_TEST_SUITE_P(Names, EntryRenamesTest, testing::ValuesIn(kRows),
                         test_support::RowName());

// Entries whose names say themselves that they are UTF-8 (flag bit 11, or a Unicode Path field
// whose CRC-32 is the stored name's) beside names of the archive's code page: names are told
// apart as their rows show them, and a given name is made of the entry's own name, in its own
// code page.
struct MarkedEntry {
    std::string stored;
    std::uint16_t flags = 0;
    std::string extra{};
};

struct ShownRenameRow {
    const char* name;
    std::vector<MarkedEntry> entries;
    // The name each entry goes by, in its own name's code page.
    std::vector<std::string> names;
};

constexpr std::uint16_t kUtf8Flag = 0x0800;
const std::string kGbkBiaoShi = "\xB1\xED\xCA\xBE.txt";       // 表示.txt
const std::string kShiftJisBiaoShi = "\x95\x5C\x8E\xA6.txt";  // 表示.txt
const std::string kUtf8BiaoShi = "\xE8\xA1\xA8\xE7\xA4\xBA.txt";

class ShownNameRenamesTest : public testing::TestWithParam<ShownRenameRow> {};

TEST_P(ShownNameRenamesTest, AreToldApartByTheNamesShown) {
    test_support::TempDir dir;
    test_support::ZipArchive zip;
    for (const MarkedEntry& entry : GetParam().entries) {
        zip.entries.push_back({.name = entry.stored,
                               .data = "x",
                               .extraFlags = entry.flags,
                               .extraField = entry.extra});
    }
    test_support::WriteZip(dir.Path(), "a.zip", zip);
    const std::u16string path = dir.DevicePath("a.zip");
    const auto walked = archive::CentralDirectory::Read(path.c_str());
    ASSERT_TRUE(walked.has_value());
    const archive::ZipHandle handle = archive::OpenZipAtFirstEntry(path.c_str());
    ASSERT_TRUE(handle);
    const EntryRenames fromWalk = EntryRenames::Of(*walked, 936);
    const EntryRenames fromZip = EntryRenames::OfZip(handle.get(), 936);
    for (const EntryRenames* renames : {&fromWalk, &fromZip}) {
        std::vector<std::string> names;
        for (std::size_t position = 0; position < walked->size(); ++position) {
            const auto& entry = (*walked)[position];
            std::string own(walked->OwnNameOf(entry));
            own.push_back('\0');
            const auto base =
                archive::BaseNameOfEntryName(own, walked->HasOwnUtf8Name(entry) ? 65001 : 936);
            names.emplace_back(base ? renames->NameOf(position).value_or(*base) : "");
        }
        EXPECT_EQ(names, GetParam().names) << (renames == &fromWalk ? "walk" : "open archive");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownNameRenamesTest,
    testing::Values(
        // Raw Shift-JIS 表示.txt carrying its Unicode Path shows as the GBK entry before it.
        ShownRenameRow{"UnicodePathShowsAsAPlainName",
                       {{kGbkBiaoShi},
                        {kShiftJisBiaoShi, 0,
                         test_support::UnicodePathExtraField(kUtf8BiaoShi, kShiftJisBiaoShi)}},
                       {kGbkBiaoShi, "\xE8\xA1\xA8\xE7\xA4\xBA (2).txt"}},
        // The stored bytes are the first entry's, but the Unicode Path shows another name.
        ShownRenameRow{
            "StoredBytesAgreeShownNamesDiffer",
            {{"x.txt"}, {"x.txt", 0, test_support::UnicodePathExtraField("y.txt", "x.txt")}},
            {"x.txt", "y.txt"}},
        // A stale Unicode Path leaves the stored name, which collides.
        ShownRenameRow{
            "StaleUnicodePathKeepsTheStoredName",
            {{"x.txt"}, {"x.txt", 0, test_support::UnicodePathExtraField("y.txt", "x.txt", 1)}},
            {"x.txt", "x (2).txt"}},
        // A flagged name and a GBK name of one shown name, in another letter case, and the
        // numbered name that a flagged entry already has.
        ShownRenameRow{"FlaggedAndGbkInLetterCase",
                       {{"README-\xCB\xB5\xC3\xF7.md"},
                        {"readme-\xE8\xAF\xB4\xE6\x98\x8E (2).md", kUtf8Flag},
                        {"ReadMe-\xE8\xAF\xB4\xE6\x98\x8E.md", kUtf8Flag}},
                       {"README-\xCB\xB5\xC3\xF7.md", "readme-\xE8\xAF\xB4\xE6\x98\x8E (2).md",
                        "ReadMe-\xE8\xAF\xB4\xE6\x98\x8E (3).md"}}),
    test_support::RowName());

// Many entries of one name each get the next number, found in one pass over the numbers.
TEST(EntryRenames, ManyEntriesOfOneNameGetTheNumbersInOrder) {
    constexpr int kEntries = 2000;
    test_support::TempDir dir;
    test_support::ZipArchive zip;
    for (int i = 0; i < kEntries; ++i) {
        zip.entries.push_back({.name = "d" + std::to_string(i) + "/same.txt", .data = "x"});
    }
    test_support::WriteZip(dir.Path(), "a.zip", zip);
    const auto walked = archive::CentralDirectory::Read(dir.DevicePath("a.zip").c_str());
    ASSERT_TRUE(walked.has_value());
    const EntryRenames renames = EntryRenames::Of(*walked, 936);
    ASSERT_EQ(renames.size(), static_cast<std::size_t>(kEntries - 1));
    EXPECT_EQ(renames.NameOf(0), std::nullopt);
    for (int i = 1; i < kEntries; ++i) {
        EXPECT_EQ(renames.NameOf(static_cast<std::size_t>(i)),
                  "same (" + std::to_string(i + 1) + ").txt");
    }
    EXPECT_EQ(renames.PositionOf("SAME (2000).TXT"), static_cast<std::size_t>(kEntries - 1));
    EXPECT_EQ(renames.PositionOf("same (2001).txt"), std::nullopt);
    EXPECT_EQ(renames.PositionOf("same.txt"), std::nullopt);
}

struct GivenFormRow {
    const char* name;
    std::string text;
    bool given;
};

class MayBeGivenTest : public testing::TestWithParam<GivenFormRow> {};

TEST_P(MayBeGivenTest, Form) {
    EXPECT_EQ(EntryRenames::MayBeGiven(GetParam().text), GetParam().given);
}

INSTANTIATE_TEST_SUITE_P(Forms, MayBeGivenTest,
                         testing::Values(GivenFormRow{"Plain", "readme.txt", false},
                                         GivenFormRow{"Numbered", "readme (2).txt", true},
                                         GivenFormRow{"NoExtension", "Makefile (12)", true},
                                         GivenFormRow{"NoDigits", "a ().txt", false},
                                         GivenFormRow{"NotClosed", "a (2.txt", false},
                                         GivenFormRow{"NoSpace", "a(2).txt", false},
                                         GivenFormRow{"SecondOpening", "a (b) (3).txt", true}),
                         test_support::RowName());

}  // namespace
