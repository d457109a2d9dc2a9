/*
 * Checks directory searches by pattern in their three forms: FindAll returns a vector,
 * ForEachFound hands records to a callback, and FileSearch steps through them one at a time. One
 * fixture fills a folder with files, directories and links on the host and searches it by device
 * path; another lists the device root, where documents and cards lie over the host's own entries.
 * Results are reduced to names with attributes and compared in order, so sorting, case folding and
 * attribute bits are tested together. The folders must outlive the device that refers to them.
 */
#include "platform/file_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <utility>
#include <vector>

#include "platform/device_path.h"
#include "platform/text_utf.h"
#include "tests/platform/isolated_device.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using platform_test::IsolatedDevice;
using test_support::TempDir;

// The part of a search record that the listings compare. The defaulted equality lets whole vectors
// be checked at once, order included.
struct Listed {
    std::u16string name;
    std::uint32_t attributes;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> Names(const std::vector<platform::FindData>& found) {
    std::vector<Listed> names;
    for (const auto& f : found) {
        // The name sits in a fixed array, so BoundedView cuts it at its terminator before it is
        // copied into a string of its own.
        names.push_back({std::u16string(platform::BoundedView(f.cFileName)), f.dwFileAttributes});
    }
    return names;
}

// googletest finds this by argument-dependent lookup, so a failed comparison shows readable names
// and hex attributes.
void PrintTo(const Listed& l, std::ostream* os) {
    *os << platform::Utf16ToUtf8(l.name) << " 0x" << std::hex << l.attributes;
}

// A folder holding one entry of every kind the attributes tell apart, with names chosen so
// that the order shows the folding to upper case ('_' sorts after 'Z') and the byte-order
// tie-break between names that differ only in case.
class FolderListingTest : public testing::Test {
  protected:
    void SetUp() override {
        m_dir.WriteFile(".hidden", "h");
        m_dir.WriteFile("b.txt", "12345");
        m_dir.WriteFile("empty", "");
        m_dir.WriteFile("README.TXT", "upper");
        m_dir.WriteFile("readme.txt", "lower");
        m_dir.WriteFile("ro.txt", "r");
        chmod((m_dir / "ro.txt").c_str(), 0444);
        // The directory stays empty, so clearing it away needs no write permission inside it.
        m_dir.MakeDir("rodir");
        chmod((m_dir / "rodir").c_str(), 0555);
        m_dir.MakeDir("Sub");
        m_dir.WriteFile("Sub/inner.txt", "i");
        m_dir.WriteFile("zeta.txt", "z");
        m_dir.MakeDir("_under");
        m_dir.WriteFile("\xE4\xB8\xAD\xE6\x96\x87.txt", "cn");
        // These two bytes are not valid UTF-8. The listing must still give the file a name, with
        // each byte b as the unit 0xDC00 + b: 0xD6 becomes 0xDCD6 and 0xD0 becomes 0xDCD0.
        m_dir.WriteFile("\xD6\xD0.gbk", "g");
        // Both link targets are relative, so they resolve inside the folder. One leads to a
        // directory and the other to nothing, which gives the two kinds of link entry expected
        // below.
        ASSERT_EQ(symlink("Sub", (m_dir / "link").c_str()), 0);
        ASSERT_EQ(symlink("nowhere", (m_dir / "dangling").c_str()), 0);
    }

    // An empty leaf leaves a path that ends in a backslash, a case tested on its own further down.
    std::u16string Pattern(std::u16string_view leaf) const {
        return m_dir.DevicePath() + u"\\" + std::u16string(leaf);
    }

    TempDir m_dir;
    TempDir m_documents;
    IsolatedDevice m_device{m_documents.Path()};
};

TEST_F(FolderListingTest, ListsEveryEntryOnceInNameOrderWithItsAttributes) {
    // The attributes are sums of bits: 0x10 for a directory, 0x20 for a file, plus 0x01 when
    // read-only, 0x02 when hidden and 0x400 for a link. So rodir is 0x11, and the dangling link,
    // having no directory behind it, is 0x420 where the link to Sub is 0x410. The last two names
    // follow their host bytes, 0xD6 before 0xE4.
    const std::vector<Listed> expected = {
        {u".hidden", 0x22},
        {u"b.txt", 0x20},
        {u"dangling", 0x420},
        {u"empty", 0x20},
        {u"link", 0x410},
        {u"README.TXT", 0x20},
        {u"readme.txt", 0x20},
        {u"ro.txt", 0x21},
        {u"rodir", 0x11},
        {u"Sub", 0x10},
        {u"zeta.txt", 0x20},
        {u"_under", 0x10},
        {std::u16string(u"\xDCD6\xDCD0.gbk"), 0x20},
        {u"\u4E2D\u6587.txt", 0x20},
    };
    // "*.*" must also match names without a dot, such as "empty" and "rodir", so it gives the same
    // list as "*".
    EXPECT_EQ(Names(platform::FindAll(Pattern(u"*.*"))), expected);
    EXPECT_EQ(Names(platform::FindAll(Pattern(u"*"))), expected);
}

// Kinds reads plain regular files from the directory alone: the same names in the same order,
// the same directory flag everywhere, and of a plain file only the archive and hidden flags.
// Everything else is examined as in full.
TEST_F(FolderListingTest, KindsDetailReadsPlainFilesFromTheDirectoryAlone) {
    const auto full = platform::FindAll(Pattern(u"*.*"));
    std::vector<platform::FindData> kinds;
    platform::ForEachFound(
        Pattern(u"*.*"), platform::DeviceNamespace::Current(),
        [&](const platform::FindData& f) {
            kinds.push_back(f);
            // True asks for the next record; the comparison below needs the complete listing.
            return true;
        },
        platform::FoundDetail::Kinds);

    std::vector<Listed> expected = Names(full);
    // Only ro.txt changes. rodir keeps its read-only bit because directories are examined in this
    // detail too.
    for (Listed& listed : expected) {
        if (listed.name == u"ro.txt") {
            listed.attributes = 0x20;  // read-only needs the examination
        }
    }
    EXPECT_EQ(Names(kinds), expected);
    // The loop indexes both vectors by the same i, so unequal lengths must stop the test here.
    ASSERT_EQ(kinds.size(), full.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::u16string name(platform::BoundedView(kinds[i].cFileName));
        // Directories and links are examined, so they carry the same size and year as in full
        // detail. The others leave both at zero: b.txt has size 5 in full but 0 here.
        const bool examined = (kinds[i].dwFileAttributes & (0x10 | 0x400)) != 0;
        EXPECT_EQ(kinds[i].fileSize, examined ? full[i].fileSize : 0u)
            << platform::Utf16ToUtf8(name);
        EXPECT_EQ(kinds[i].lastWriteTime.wYear, examined ? full[i].lastWriteTime.wYear : 0)
            << platform::Utf16ToUtf8(name);
    }
}

// Each record is whole by itself: nothing of a longer name listed before it stays past its
// terminator, in either detail.
TEST_F(FolderListingTest, RecordsHoldNothingPastTheirNames) {
    for (const platform::FoundDetail detail :
         {platform::FoundDetail::Full, platform::FoundDetail::Kinds}) {
        std::size_t records = 0;
        platform::ForEachFound(
            Pattern(u"*.*"), platform::DeviceNamespace::Current(),
            [&](const platform::FindData& f) {
                ++records;
                const std::size_t length = platform::BoundedView(f.cFileName).size();
                // Starts at the terminator and runs to the end of the array, so leftovers of a
                // longer earlier name would show up as non-zero units.
                for (std::size_t i = length; i < f.cFileName.size(); ++i) {
                    EXPECT_EQ(f.cFileName[i], u'\0')
                        << platform::Utf16ToUtf8(platform::BoundedView(f.cFileName)) << " unit "
                        << i;
                }
                return true;
            },
            detail);
        // The fixture makes 14 entries directly in the folder, inner.txt being one level down.
        // Without this count, an empty listing would pass.
        EXPECT_EQ(records, 14u);
    }
}

TEST_F(FolderListingTest, ReportsSizesOfFilesOnly) {
    for (const auto& f : platform::FindAll(Pattern(u"*.*"))) {
        const std::u16string name(platform::BoundedView(f.cFileName));
        if (name == u"b.txt") {
            EXPECT_EQ(f.fileSize, 5u);
        } else if (name == u"Sub" || name == u"link") {
            EXPECT_EQ(f.fileSize, 0u) << "directories have no size";
        } else if (name == u"empty") {
            EXPECT_EQ(f.fileSize, 0u);
        }
    }
}

TEST_F(FolderListingTest, GivesTheLastWriteTimeInUtc) {
    // With a zone eight hours ahead of UTC, a conversion to local time would give hour 17 instead
    // of 9 and fail.
    test_support::ScopedEnv zone("TZ", "Asia/Shanghai");
    // The pair holds access time, then modification time. 1018861530 seconds is Monday 15 April
    // 2002, 09:05:30 UTC, and 250,000,000 ns is 250 ms; the expected fields run year, month,
    // weekday, day, then the time.
    const timespec times[2] = {{1018861530, 250'000'000}, {1018861530, 250'000'000}};
    ASSERT_EQ(utimensat(AT_FDCWD, (m_dir / "b.txt").c_str(), times, 0), 0);
    const auto found = platform::FindAll(Pattern(u"b.txt"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].lastWriteTime, (platform::SystemTime{2002, 4, 1, 15, 9, 5, 30, 250}));
}

struct PatternCase {
    const char* name;
    std::u16string leaf;
    std::vector<std::u16string> expected;
};

using test_support::PrintTo;

class FolderPatternTest : public FolderListingTest,
                          public testing::WithParamInterface<PatternCase> {};

TEST_P(FolderPatternTest, FindsTheMatchingEntries) {
    std::vector<std::u16string> names;
    for (const auto& l : Names(platform::FindAll(Pattern(GetParam().leaf)))) {
        names.push_back(l.name);
    }
    EXPECT_EQ(names, GetParam().expected);
}

// Wildcards ignore letter case and give matches in name order. "?" stands for one character, so
// "?.txt" takes b.txt but not the name with two Chinese characters. A leaf without wildcards
// yields at most one entry, and an exact spelling wins: "readme.txt" finds itself although
// README.TXT sorts before it. A dangling link is found by name even though its target does not
// exist.
INSTANTIATE_TEST_SUITE_P(
    Table, FolderPatternTest,
    testing::Values(PatternCase{"Extension",
                                u"*.txt",
                                {u"b.txt", u"README.TXT", u"readme.txt", u"ro.txt", u"zeta.txt",
                                 u"\u4E2D\u6587.txt"}},
                    PatternCase{"ExtensionOtherCase",
                                u"*.TXT",
                                {u"b.txt", u"README.TXT", u"readme.txt", u"ro.txt", u"zeta.txt",
                                 u"\u4E2D\u6587.txt"}},
                    PatternCase{
                        "Prefix", u"r*", {u"README.TXT", u"readme.txt", u"ro.txt", u"rodir"}},
                    PatternCase{"OneCharacterStem", u"?.txt", {u"b.txt"}},
                    PatternCase{"NothingMatches", u"nothing*", {}},
                    PatternCase{"PlainNameAsWritten", u"readme.txt", {u"readme.txt"}},
                    // Both spellings exist; the lookup takes the first in name order.
                    PatternCase{"PlainNameOtherCase", u"ReadMe.Txt", {u"README.TXT"}},
                    PatternCase{"PlainDirectoryOtherCase", u"SUB", {u"Sub"}},
                    PatternCase{"PlainNameMissing", u"absent.txt", {}},
                    PatternCase{"PlainDanglingLink", u"dangling", {u"dangling"}}),
    test_support::RowName());

TEST_F(FolderListingTest, SubfolderAndMissingFolder) {
    // The folder part of a pattern is matched in any letter case too: "sub" reaches Sub.
    EXPECT_EQ(Names(platform::FindAll(Pattern(u"sub\\*.*"))),
              (std::vector<Listed>{{u"inner.txt", 0x20}}));
    EXPECT_TRUE(platform::FindAll(Pattern(u"missing\\*.*")).empty());
    EXPECT_TRUE(platform::FindAll(Pattern(u"b.txt\\*.*")).empty()) << "a file is no folder";
    EXPECT_TRUE(platform::FindAll(Pattern(u"")).empty()) << "a trailing separator names nothing";
}

TEST_F(FolderListingTest, HandleFormGivesTheSameEntries) {
    const auto all = platform::FindAll(Pattern(u"*.*"));
    platform::FindData data;
    // Start already delivers the first entry in data, so the name list begins with it and Next
    // supplies the second onwards. Calling Next before reading data would lose that entry.
    auto search = platform::FileSearch::Start(Pattern(u"*.*"), data);
    ASSERT_TRUE(search.has_value());
    std::vector<std::u16string> names = {std::u16string(platform::BoundedView(data.cFileName))};
    while (search->Next(data)) {
        names.push_back(std::u16string(platform::BoundedView(data.cFileName)));
    }
    ASSERT_EQ(names.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(names[i], platform::BoundedView(all[i].cFileName));
    }
    // The loop has already met the end once; asking again must give false rather than start over.
    EXPECT_FALSE(search->Next(data)) << "stays at the end";
    EXPECT_FALSE(platform::FileSearch::Start(Pattern(u"missing\\*.*"), data).has_value());
}

// The root: the host's '/', "My Documents" and the cards that are present, one entry per name.
class RootListingTest : public testing::Test {
  protected:
    // Runs after m_device is built, so the folders named in the card list come into being only
    // here. "nope" is deliberately not made.
    void SetUp() override {
        m_base.MakeDir("docs");
        m_base.MakeDir("card");
        m_base.WriteFile("card/on-card.txt", "c");
        m_base.MakeDir("etc-card");
    }

    TempDir m_base;
    // Cards are given as name=folder pairs parted by semicolons. m_base is declared first because
    // its path goes into both arguments. The card named "etc" shares its name with a host root
    // entry, to show which of them is listed.
    IsolatedDevice m_device{m_base / "docs", "Storage Card=" + (m_base / "card").string() +
                                                 ";etc=" + (m_base / "etc-card").string() +
                                                 ";Missing=" + (m_base / "nope").string()};
};

// Folds ASCII letters alone, by subtracting 32 ('a' 0x61 becomes 'A' 0x41), and works on its own
// copy of the string.
std::u16string FoldedUpper(std::u16string s) {
    for (auto& c : s) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - 32);
        }
    }
    return s;
}

TEST_F(RootListingTest, ListsHostRootWithOverlays) {
    const auto listed = Names(platform::FindAll(u"\\*.*"));
    // The host root differs between machines, so the test counts chosen names instead of comparing
    // a whole list. Counting also exposes a name listed twice.
    const auto count = [&](std::u16string_view name) {
        return std::count_if(listed.begin(), listed.end(),
                             [&](const Listed& l) { return l.name == name; });
    };
    const auto attributesOf = [&](std::u16string_view name) {
        for (const auto& l : listed) {
            if (l.name == name) {
                return l.attributes;
            }
        }
        // Returned for a name that is not listed; it equals none of the expected values, so a
        // missing entry fails its check.
        return 0xFFFFFFFFu;
    };
    EXPECT_EQ(count(u"My Documents"), 1);
    EXPECT_EQ(attributesOf(u"My Documents"), 0x10u);
    EXPECT_EQ(count(u"Storage Card"), 1);
    // A card is a directory with 0x100 added, which tells it from My Documents at plain 0x10. For
    // "etc" the same bit shows that the card was listed and not the host's directory.
    EXPECT_EQ(attributesOf(u"Storage Card"), 0x110u);
    EXPECT_EQ(count(u"etc"), 1) << "the card hides the host's /etc";
    EXPECT_EQ(attributesOf(u"etc"), 0x110u);
    EXPECT_EQ(count(u"Missing"), 0) << "a card whose folder is missing is not present";
    EXPECT_EQ(attributesOf(u"usr"), 0x10u) << "host root entries are listed";
    EXPECT_EQ(count(u"."), 0);
    EXPECT_EQ(count(u".."), 0);
    for (std::size_t i = 1; i < listed.size(); ++i) {
        // Equal neighbours are allowed, since names that differ only in letter case fold to the
        // same string.
        EXPECT_LE(FoldedUpper(listed[i - 1].name), FoldedUpper(listed[i].name)) << "order at " << i;
    }
}

TEST_F(RootListingTest, PatternsAndPlainNamesReachOverlays) {
    const auto startingWithS = Names(platform::FindAll(u"\\s*"));
    // The host may have other root entries that begin with s, so the card is searched for among
    // the matches and the rest are checked by first letter alone.
    EXPECT_NE(std::find(startingWithS.begin(), startingWithS.end(), Listed{u"Storage Card", 0x110}),
              startingWithS.end());
    for (const auto& l : startingWithS) {
        EXPECT_TRUE(l.name[0] == u's' || l.name[0] == u'S');
    }
    // The name comes back as the card was configured, not as the caller typed it.
    EXPECT_EQ(Names(platform::FindAll(u"\\storage card")),
              (std::vector<Listed>{{u"Storage Card", 0x110}}));
    EXPECT_EQ(Names(platform::FindAll(u"\\MY DOCUMENTS")),
              (std::vector<Listed>{{u"My Documents", 0x10}}));
    // A configured card without its folder cannot be reached by its exact name either.
    EXPECT_TRUE(platform::FindAll(u"\\Missing").empty());
    // The search continues inside the card's host folder, where the file is an ordinary one with
    // 0x20.
    EXPECT_EQ(Names(platform::FindAll(u"\\Storage Card\\*.*")),
              (std::vector<Listed>{{u"on-card.txt", 0x20}}));
}

}  // namespace
