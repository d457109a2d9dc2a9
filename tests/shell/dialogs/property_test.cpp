// The Property dialog in both modes, and the texts of its value fields: thousands separators,
// the compression ratio (also for empty files and files that grew) and the date-time text.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/bounded_string.h"
#include "shell/dialogs/property_dlg.h"
#include "shell/dialogs/property_texts.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/utc_time.h"
#include "tests/support/zip_writer.h"
#include "view/resource_ids.h"
#include "workspace/listing_totals.h"

namespace {

using dialogs_test::DialogEnvironment;
using dialogs_test::DialogRun;
using dialogs_test::Utf8;
using test_support::DosDate;
using test_support::DosTime;
using test_support::ErrorBox;
using test_support::PrintTo;

// --- FormatThousands ---

struct ThousandsCase {
    const char* name;
    std::uint32_t value;
    std::u16string text;
};

// Streams only the row's name, so a report names the row instead of dumping its number and text.
std::ostream& operator<<(std::ostream& out, const ThousandsCase& c) {
    return out << c.name;
}

class FormatThousandsTest : public ::testing::TestWithParam<ThousandsCase> {};

TEST_P(FormatThousandsTest, GroupsDigitsInThrees) {
    // The longest text a 32-bit value gives, 4,294,967,295, takes 13 characters, so 30 leave ample
    // room for it and a terminating NUL.
    std::array<char16_t, 30> buffer{};
    CPropertyDlg::FormatThousands(GetParam().value, buffer);
    EXPECT_EQ(Utf8(platform::BoundedView(buffer)), Utf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Values, FormatThousandsTest,
                         ::testing::Values(ThousandsCase{"zero", 0, u"0"},
                                           ThousandsCase{"three_digits", 999, u"999"},
                                           ThousandsCase{"four_digits", 1000, u"1,000"},
                                           ThousandsCase{"six_digits", 123456, u"123,456"},
                                           ThousandsCase{"seven_digits", 1234567, u"1,234,567"},
                                           ThousandsCase{"largest", 4294967295u, u"4,294,967,295"}),
                         test_support::RowName());

// --- the ratio ---

struct RatioCase {
    const char* name;
    // Unpacked comes before packed, as in RatioText. ScopedTotals below takes packed first, and
    // both are plain 32-bit numbers, so the compiler accepts a swapped pair without a word.
    std::uint32_t unpacked;
    std::uint32_t packed;
    std::u16string text;
};

std::ostream& operator<<(std::ostream& out, const RatioCase& c) {
    return out << c.name;
}

class RatioTextTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(RatioTextTest, IsTheShareSavedInWholePercent) {
    // The expected value is (unpacked - packed) * 100 / unpacked with the fraction dropped: 3 and
    // 2 give 100 / 3, shown as 33%. An unpacked size of 0 cannot be divided by and has to give 0%.
    // For 1 and 4294967295 the result itself, -429496729400, needs more than 32 bits.
    EXPECT_EQ(Utf8(property_texts::RatioText(GetParam().unpacked, GetParam().packed)),
              Utf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RatioTextTest,
    ::testing::Values(
        RatioCase{"three_quarters_saved", 1000, 250, u"75%"},
        RatioCase{"stored", 1000, 1000, u"0%"}, RatioCase{"truncated_toward_zero", 3, 2, u"33%"},
        // (U - P) * 100 needs more than 32 bits here.
        RatioCase{"large_totals", 100000000, 20000000, u"80%"},
        RatioCase{"largest_saving", 4294967295u, 0, u"100%"}, RatioCase{"empty_file", 0, 0, u"0%"},
        RatioCase{"empty_file_with_header_bytes", 0, 2, u"0%"},
        // The file grew: the share is negative and truncated toward zero.
        RatioCase{"grew_by_a_quarter", 4, 5, u"-25%"}, RatioCase{"grew_slightly", 3, 4, u"-33%"},
        RatioCase{"grew_hugely", 1, 4294967295u, u"-429496729400%"}),
    test_support::RowName());

TEST(DateTimeText, HasNoLeadingZerosAndTwoSpaces) {
    EXPECT_EQ(Utf8(property_texts::DateTimeText(2002, 4, 15, 9, 5)), "2002/4/15  9:5");
    EXPECT_EQ(Utf8(property_texts::DateTimeText(1999, 12, 31, 23, 59)), "1999/12/31  23:59");
}

// --- archive mode ---

// Sets the listing totals for one test and puts the old ones back afterwards.
class ScopedTotals {
  public:
    // The initializer list copies the three globals before the body overwrites them, so the
    // members hold the earlier values. The order is files, packed, unpacked.
    ScopedTotals(std::int32_t files, std::uint32_t packed, std::uint32_t unpacked)
        : m_files(g_nFileCount), m_packed(g_nTotalPacked), m_unpacked(g_nTotalUnpacked) {
        g_nFileCount = files;
        g_nTotalPacked = packed;
        g_nTotalUnpacked = unpacked;
    }
    // Runs at the end of the test's scope, also when a failed ASSERT returns early, so the totals
    // of one test do not reach the next.
    ~ScopedTotals() {
        g_nFileCount = m_files;
        g_nTotalPacked = m_packed;
        g_nTotalUnpacked = m_unpacked;
    }

  private:
    std::int32_t m_files;
    std::uint32_t m_packed;
    std::uint32_t m_unpacked;
};

// Sets the file's time from a date and time given in UTC. It returns void because ASSERT_EQ needs
// that. A failed ASSERT leaves only this helper, and the calling test goes on with its failure
// recorded.
void SetModifiedUtc(const std::filesystem::path& file, int year, int month, int day, int hour,
                    int minute) {
    // The 30 seconds are never shown: the dialog's text ends at the minute, so 9:05:30 must read
    // 9:5 and not be rounded up to 9:6.
    const std::time_t when = test_support::UtcTime(year, month, day, hour, minute, 30);
    // utimensat takes the access time first and the modification time second; both get the same
    // moment.
    const std::array<timespec, 2> times{timespec{when, 0}, timespec{when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times.data(), 0), 0);
}

// The order of these members matters: Shown fills them by position and Describe joins them in the
// same order, so a member moved here must move in both.
struct Fields {
    std::u16string name, modified, files, packed, unpacked, ratio;
};

Fields Shown(const DialogRun& run) {
    return {run.Text(ids::IDC_PROPERTY_NAME),     run.Text(ids::IDC_PROPERTY_MODIFIED),
            run.Text(ids::IDC_PROPERTY_FILES),    run.Text(ids::IDC_PROPERTY_PACKED),
            run.Text(ids::IDC_PROPERTY_UNPACKED), run.Text(ids::IDC_PROPERTY_RATIO)};
}

// Joins the six texts into one line, so that a single comparison covers the whole dialog and a
// failure shows all fields together. An empty field leaves nothing between its separators, which
// keeps it distinct from a field showing 0.
std::string Describe(const Fields& f) {
    return Utf8(f.name) + " | " + Utf8(f.modified) + " | " + Utf8(f.files) + " | " +
           Utf8(f.packed) + " | " + Utf8(f.unpacked) + " | " + Utf8(f.ratio);
}

TEST(PropertyArchiveMode, ShowsTheListingTotalsAndTheFileTime) {
    // With the zone fixed to UTC, the time set through SetModifiedUtc is shown with the same
    // numbers, whatever zone the host uses.
    test_support::ScopedEnv zone("TZ", std::string("UTC"));
    DialogEnvironment env;
    // The listing counted three rows, whatever the archive holds.
    const std::filesystem::path zip =
        test_support::WriteZip(env.MyDocuments(), "a.zip", {{{.name = "x", .data = "x"}}});
    // This has to follow WriteZip, since writing the file gives it the current time.
    SetModifiedUtc(zip, 2002, 4, 15, 9, 5);
    // These totals differ from the one-byte entry in the archive, so the fields can only match if
    // they come from the globals. The ratio is (100000000 - 20000000) * 100 / 100000000 = 80.
    ScopedTotals totals(3, 20000000, 100000000);

    // The first argument chooses the mode: 1 shows the archive itself, which needs no entry name,
    // and 0 shows one entry.
    CPropertyDlg dialog(1, env.DevicePath(zip).c_str(), nullptr);
    const DialogRun run = env.Run(dialog);

    EXPECT_EQ(run.title, u"属性");
    EXPECT_EQ(Describe(Shown(run)), "a.zip | 2002/4/15  9:5 | 3 | 20,000,000 | 100,000,000 | 80%");
    // Confirms that the path given to the dialog had a folder part, 14 characters long, so the
    // bare a.zip above shows that the folder was removed.
    EXPECT_EQ(Utf8(env.DevicePath(zip).substr(0, 14)), "\\My Documents\\");
    EXPECT_TRUE(env.Messages().empty());
}

TEST(PropertyArchiveMode, EmptyListingShowsZeroRatio) {
    test_support::ScopedEnv zone("TZ", std::string("UTC"));
    DialogEnvironment env;
    const std::filesystem::path zip = test_support::WriteZip(env.Root(), "empty.zip", {});
    SetModifiedUtc(zip, 2024, 12, 1, 0, 0);
    // An unpacked total of 0 takes the ratio field through the case that cannot be divided.
    ScopedTotals totals(0, 0, 0);

    CPropertyDlg dialog(1, env.DevicePath(zip).c_str(), nullptr);
    EXPECT_EQ(Describe(Shown(env.Run(dialog))), "empty.zip | 2024/12/1  0:0 | 0 | 0 | 0 | 0%");
}

// The archive's time is read on the user's clock, as its extracted files show theirs.
struct ZoneCase {
    const char* name;
    const char* zone;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const ZoneCase& c) {
    return out << c.name;
}

class PropertyArchiveTimeTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(PropertyArchiveTimeTest, ShowsTheFileTimeInLocalTime) {
    // The zone must be in place before the dialog runs, because the file's time is turned into
    // local time there.
    test_support::ScopedEnv zone("TZ", std::string(GetParam().zone));
    DialogEnvironment env;
    const std::filesystem::path zip = test_support::WriteZip(env.Root(), "t.zip", {});
    // 17:05 UTC is late enough that eight hours more give 1:05 on the next day, which here is also
    // the next month. New York is five hours behind in winter and stays on 30 November at 12:05.
    SetModifiedUtc(zip, 2024, 11, 30, 17, 5);
    ScopedTotals totals(0, 0, 0);

    CPropertyDlg dialog(1, env.DevicePath(zip).c_str(), nullptr);
    EXPECT_EQ(Utf8(Shown(env.Run(dialog)).modified), GetParam().shown);
}

// The named zones come from the host's time zone database.
INSTANTIATE_TEST_SUITE_P(
    Zones, PropertyArchiveTimeTest,
    ::testing::Values(ZoneCase{"utc", "UTC", "2024/11/30  17:5"},
                      ZoneCase{"shanghai_into_the_next_month", "Asia/Shanghai", "2024/12/1  1:5"},
                      ZoneCase{"taipei", "Asia/Taipei", "2024/12/1  1:5"},
                      ZoneCase{"new_york", "America/New_York", "2024/11/30  12:5"}),
    test_support::RowName());

struct GoneCase {
    const char* name;
    std::u16string path;
    std::u16string shownName;
};

std::ostream& operator<<(std::ostream& out, const GoneCase& c) {
    return out << c.name;
}

class PropertyArchiveGoneTest : public ::testing::TestWithParam<GoneCase> {};

// An archive file that is not found shows its name only.
TEST_P(PropertyArchiveGoneTest, ShowsOnlyTheName) {
    DialogEnvironment env;
    // The totals are not zero, so a dialog that filled in its fields despite the absent file would
    // show 2, 10 and 20 instead of blanks.
    ScopedTotals totals(2, 10, 20);

    CPropertyDlg dialog(1, GetParam().path.c_str(), nullptr);
    const Fields shown = Shown(env.Run(dialog));

    EXPECT_EQ(Describe(shown), Utf8(GetParam().shownName) + " |  |  |  |  | ");
    EXPECT_TRUE(env.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, PropertyArchiveGoneTest,
                         ::testing::Values(GoneCase{"deleted_archive", u"\\My Documents\\gone.zip",
                                                    u"gone.zip"},
                                           GoneCase{"no_backslash", u"gone.zip", u"gone.zip"},
                                           // The view's path after a cancelled Open dialog.
                                           GoneCase{"empty_path", u"", u""}),
                         test_support::RowName());

// --- entry mode ---

struct EntryCase {
    const char* name;
    std::u16string entryName;
    // The start of the expected Describe line. A row may stop early where a later field has no
    // fixed value, as the deflated one does before its packed size.
    std::string shown;
};

std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
    return out << c.name;
}

class PropertyEntryModeTest : public ::testing::TestWithParam<EntryCase> {};

// No zone is set here: the date and time are stored in the entry as calendar fields and shown as
// they stand, without conversion.
TEST_P(PropertyEntryModeTest, ShowsTheEntrysRecord) {
    DialogEnvironment env;
    test_support::ZipArchive archive;
    // The entries cover different record shapes. grew.bin states 5 packed bytes for 4 of data,
    // giving (4 - 5) * 100 / 4 = -25%. It sets no date, so its expected 2002/4/15 13:26 is the
    // writer's default and changes with it. The 1234567 bytes of the last entry need two
    // separators.
    archive.entries = {
        {.name = "docs/readme.txt",
         .data = std::string(4000, 'r'),
         .method = 8,
         .dosDate = DosDate(2002, 4, 15),
         .dosTime = DosTime(9, 5, 0)},
        {.name = "grew.bin", .data = "abcd", .statedCompressedSize = 5},
        {.name = "empty.txt",
         .data = "",
         .dosDate = DosDate(1999, 12, 31),
         .dosTime = DosTime(23, 59, 58)},
        // U+4E2D U+6587 .txt in GBK: the name converts back through code page 936.
        {.name = "\xD6\xD0\xCE\xC4.txt",
         .data = std::string(1234567, 'g'),
         .dosDate = DosDate(2010, 1, 2),
         .dosTime = DosTime(8, 0, 0)},
    };
    const std::filesystem::path zip = test_support::WriteZip(env.Root(), "e.zip", archive);
    // Files shows 1 in entry mode, whatever the listing counted.
    ScopedTotals totals(4, 1, 1);

    CPropertyDlg dialog(0, env.DevicePath(zip).c_str(), GetParam().entryName.c_str());
    const Fields shown = Shown(env.Run(dialog));

    // The packed size of the deflated entry is what the writer's deflate made of it.
    std::string expected = GetParam().shown;
    // Cuts the shown line to the length of the expected one, so rows that stop early compare only
    // the fields they give.
    EXPECT_EQ(Describe(shown).substr(0, expected.size()), expected);
    EXPECT_TRUE(env.Messages().empty());
}

// EMPTY.TXT finds the entry stored as empty.txt, so the lookup ignores case, while the name field
// repeats the name as it was asked for.
INSTANTIATE_TEST_SUITE_P(
    Entries, PropertyEntryModeTest,
    ::testing::Values(
        // Month as stored (April as 4); the base name finds the entry inside its folder.
        EntryCase{"deflated_in_folder", u"readme.txt", "readme.txt | 2002/4/15  9:5 | 1 | "},
        EntryCase{"stored_grew", u"grew.bin", "grew.bin | 2002/4/15  13:26 | 1 | 5 | 4 | -25%"},
        EntryCase{"empty_file", u"EMPTY.TXT", "EMPTY.TXT | 1999/12/31  23:59 | 1 | 0 | 0 | 0%"},
        EntryCase{"gbk_name", u"\u4E2D\u6587.txt",
                  "\xE4\xB8\xAD\xE6\x96\x87.txt | 2010/1/2  8:0 | 1 | 1,234,567 | 1,234,567 | 0%"},
        // No such entry: the cleared record shows zeros instead of leftovers.
        EntryCase{"not_in_archive", u"other.txt", "other.txt | 0/0/0  0:0 | 1 | 0 | 0 | 0%"}),
    test_support::RowName());

TEST(PropertyEntryMode, DeflatedEntryShowsItsSavedShare) {
    DialogEnvironment env;
    test_support::ZipArchive archive;
    archive.entries = {{.name = "r.txt", .data = std::string(4000, 'r'), .method = 8}};
    const std::filesystem::path zip = test_support::WriteZip(env.Root(), "d.zip", archive);

    CPropertyDlg dialog(0, env.DevicePath(zip).c_str(), u"r.txt");
    const DialogRun run = env.Run(dialog);

    // 4000 equal bytes deflate to a few dozen, so well over 90% is saved; the packed size is
    // below 1,000 and so has no separator.
    EXPECT_EQ(Utf8(run.Text(ids::IDC_PROPERTY_UNPACKED)), "4,000");
    const std::u16string packed = run.Text(ids::IDC_PROPERTY_PACKED);
    // Fewer than four characters means a number below 1,000.
    EXPECT_LT(packed.size(), 4u);
    EXPECT_EQ(packed.find(u','), std::u16string::npos);
    // stoi stops at the percent sign, so a text such as 98% gives 98.
    const int ratio = std::stoi(Utf8(run.Text(ids::IDC_PROPERTY_RATIO)));
    EXPECT_GT(ratio, 90);
    // Recomputes the ratio from the packed size on screen, which ties the two fields together
    // without fixing what deflate produces. stoul would stop at a comma, so this relies on the
    // packed text having none.
    EXPECT_EQ(ratio, property_texts::CompressionRatio(4000, std::stoul(Utf8(packed))));
}

TEST(PropertyEntryMode, MissingArchiveShowsItsBoxThenZeros) {
    DialogEnvironment env;

    // The empty path names no archive, so opening fails before any entry can be looked up.
    CPropertyDlg dialog(0, u"", u"a.txt");
    const DialogRun run = env.Run(dialog);

    EXPECT_EQ(Describe(Shown(run)), "a.txt | 0/0/0  0:0 | 1 | 0 | 0 | 0%");
    // Comparing the whole list requires exactly one box; a second one would fail the test just as
    // a missing one would.
    EXPECT_EQ(env.Messages(), std::vector<test_support::RecordedMessage>{
                                  ErrorBox(u"Error opening ZIP file", u"Unzip")});
}

}  // namespace
