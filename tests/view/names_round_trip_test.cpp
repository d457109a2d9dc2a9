// Every name finds its entry: archives generated from tables of names (every two-byte GBK name,
// every two-byte Big5 name, Latin-1 in GBK names, bytes no code page reads, UTF-8 names with
// and without flag bit 11, 0x5C trail bytes, 90-hanzi names, "." and "..", deep paths) are
// opened through the program; each listed name must be the entry's name in the code page the
// names get, and Extract and View of that listed name must give that entry's own content.
//
// Built twice: with the names' code page following each archive, and with DUNMERE_ACP=950
// fixing it (NAMES_FIXED_ACP), set before main while the process has one thread. Each row
// prints the share of its names that round-trip.

#include <gtest/gtest.h>

#include <unicode/ucnv.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "platform/file_search.h"
#include "platform/mapped_file.h"
#include "platform/text_utf.h"
#include "shell/dialogs/view_file_dlg.h"
#include "tests/support/program/program_session.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

using test_support::ProgramSession;

namespace {

using test_support::PrintTo;

#ifdef NAMES_FIXED_ACP
#define NAMES_TEXT(x) #x
#define NAMES_STRING(x) NAMES_TEXT(x)
constexpr std::uint32_t kFixedCodePage = NAMES_FIXED_ACP;
[[maybe_unused]] const bool kFixedAcpSet = [] {
    return ::setenv("DUNMERE_ACP", NAMES_STRING(NAMES_FIXED_ACP), 1) == 0;
}();
#endif

// The names of one archive: each entry's stored name and the code page its names get.
struct NameArchive {
    std::vector<test_support::ZipEntry> entries;
    // Entries that are no files (folders, "." and ".."), listed by nobody.
    std::size_t skipped = 0;
};

struct Family {
    std::vector<NameArchive> archives;
    std::uint32_t codePage = 936;  // of the names, when the archive decides it
};

// Extract runs one search per row, each from the first entry: archives of a few hundred names
// keep that quick.
constexpr std::size_t kNamesPerArchive = 300;

test_support::ZipEntry Entry(std::string name, std::uint16_t flags = 0) {
    test_support::ZipEntry entry;
    entry.data = "entry";
    for (const char c : name) {
        static const char* const kHex = "0123456789ABCDEF";
        const auto b = static_cast<unsigned char>(c);
        entry.data += ' ';
        entry.data += kHex[b >> 4];
        entry.data += kHex[b & 15];
    }
    entry.name = std::move(name);
    entry.extraFlags = flags;
    return entry;
}

test_support::ZipEntry Folder(std::string name) {
    test_support::ZipEntry entry;
    entry.name = std::move(name);
    return entry;
}

// The names as archives of at most `perArchive` entries; `filler` goes into each.
std::vector<NameArchive> Chunked(const std::vector<std::string>& names, std::size_t perArchive,
                                 const std::vector<std::string>& fillerFolders = {}) {
    std::vector<NameArchive> archives;
    for (std::size_t i = 0; i < names.size(); i += perArchive) {
        NameArchive archive;
        for (const std::string& folder : fillerFolders) {
            archive.entries.push_back(Folder(folder));
            ++archive.skipped;
        }
        for (std::size_t k = i; k < std::min(names.size(), i + perArchive); ++k) {
            archive.entries.push_back(Entry(names[k]));
        }
        archives.push_back(std::move(archive));
    }
    return archives;
}

std::string Pair(int lead, int trail) {
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

std::optional<std::u16string> Oracle(const std::string& bytes, std::uint32_t codePage);

// Every two-byte character of the code page: each lead byte 81..FE with each byte after it
// that the code page's table reads with it as one character, which writes back to the same two
// bytes.
Family EveryTwoByteName(std::uint32_t codePage, const std::vector<std::string>& filler) {
    std::vector<std::string> names;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (Oracle(Pair(lead, trail), codePage)) {
                names.push_back(Pair(lead, trail) + ".txt");
            }
        }
    }
    return {Chunked(names, kNamesPerArchive, filler), codePage};
}

// Folder entries full of frequent Big5 hanzi ("中", A4 A4): an archive of Big5 names counts
// more Big5 pairs than GBK ones, as real Big5 archives do, whatever pairs the names under test
// hold.
std::vector<std::string> Big5Filler() {
    std::string folder;
    for (int i = 0; i < 120; ++i) {
        folder += "\xA4\xA4";
    }
    return std::vector<std::string>(10, folder + "/");
}

Family FamilyOf(int which) {
    switch (which) {
        case 0:  // every two-byte GBK name
            return EveryTwoByteName(936, {});
        case 1:  // every two-byte Big5 name, 0x5C trail bytes among them
            return EveryTwoByteName(950, Big5Filler());
        case 2: {
            // GBK with Latin-1: "温度25°C", "café", "×÷§¤", "lǚ" (pinyin), "·" (A1 A4).
            NameArchive archive;
            for (const char* name :
                 {"\xCE\xC2\xB6\xC8"
                  "25\xA1\xE3"
                  "C.txt",
                  "caf\xA8\xA6.txt", "\xA1\xC1\xA1\xC2\xA1\xEC\xA1\xE8.txt", "l\xA8\xDA.txt",
                  "a\xA1\xA4"
                  "b.txt",
                  "\xD6\xD0\xCE\xC4.txt"}) {
                archive.entries.push_back(Entry(name));
            }
            return {{archive}, 936};
        }
        case 3: {
            // Bytes that no character takes: lone lead bytes before '0', at the end, before
            // '\'; cp1252 "é" (E9) before '.'; and their neighbours that must stay apart.
            NameArchive archive;
            for (const char* name : {"\x81"
                                     "0.txt",
                                     "\x82"
                                     "0.txt",
                                     "caf\xE9.txt", "cafe.txt", "end\xC4", "end\xC5",
                                     "\xFE"
                                     "\x7F.txt"}) {
                archive.entries.push_back(Entry(name));
            }
            archive.entries.push_back(Entry("d\\\x81\\x.txt"));
            return {{archive}, 936};
        }
        case 4:  // UTF-8 names without flag bit 11
        case 5: {
            const std::uint16_t flags = which == 5 ? 0x0800 : 0;
            NameArchive archive;
            for (const char* name : {"\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE4\xBB\xB6.txt",
                                     "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "caf\xC3\xA9.txt",
                                     "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.txt",
                                     "\xF0\x9F\x98\x80.txt", "docs/\xE2\x82\xAC.txt"}) {
                archive.entries.push_back(Entry(name, flags));
            }
            return {{archive}, 65001};
        }
        case 6: {
            // Big5 with 0x5C trail bytes: "許功蓋.txt", "成功\x5C" at the end, in folders.
            NameArchive archive;
            archive.entries = {Entry("\xB3\x5C\xA5\x5C\xBB\x5C.txt"),
                               Entry("old\\\xA6\xA8\xA5\x5C"),
                               Entry("a/\xB3\x5C/\xA4\xA4\xA4\xE5.txt")};
            for (const std::string& folder : Big5Filler()) {
                archive.entries.push_back(Folder(folder));
                ++archive.skipped;
            }
            return {{archive}, 950};
        }
        case 7: {
            // 90 hanzi: 184 bytes in GBK, 274 in UTF-8 on the host; names that differ only at
            // the end, beyond what a shortened host name keeps.
            std::string hanzi;
            for (int i = 0; i < 89; ++i) {
                hanzi += "\xD6\xD0";
            }
            NameArchive archive;
            archive.entries = {Entry(hanzi + "\xD6\xD0.txt"), Entry(hanzi + "\xCE\xC4.txt"),
                               Entry(hanzi + "\xCE\xC4" + "\xCE\xC4"), Entry("short.txt")};
            return {{archive}, 936};
        }
        case 8: {
            NameArchive archive;
            archive.entries = {Folder("a/."), Folder(".."),    Folder("b/.."),
                               Folder("c/"),  Entry("ok.txt"), Entry("..b")};
            archive.skipped = 4;
            return {{archive}, 65001};
        }
        default: {
            // Deep paths whose whole names pass 259 bytes; the base name is the last one.
            std::string deep;
            for (int i = 0; i < 140; ++i) {
                deep += "p/";
            }
            std::string gbkDeep;
            for (int i = 0; i < 70; ++i) {
                gbkDeep += "\xD6\xD0\\";
            }
            NameArchive archive;
            archive.entries = {Entry(deep + "short.txt"), Entry("p"), Entry(deep + "q/other.txt"),
                               Entry(gbkDeep + "\xCE\xC4.txt")};
            return {{archive}, 936};
        }
    }
}

// What an independent reading gives for `bytes` in `codePage`: ICU's table for 936 and 950,
// strict UTF-8 otherwise; none when a byte reads as no character or the character writes back
// as other bytes, where the program's own escapes take over.
std::optional<std::u16string> Oracle(const std::string& bytes, std::uint32_t codePage) {
    if (codePage != 936 && codePage != 950) {
        if (!platform::IsMultiByteUtf8(bytes) &&
            !std::all_of(bytes.begin(), bytes.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            return std::nullopt;
        }
        return platform::Utf8ToUtf16(bytes);
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* table =
        ucnv_open(codePage == 936 ? "windows-936-2000" : "windows-950-2000", &status);
    ucnv_setToUCallBack(table, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(table, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string wide(bytes.size() * 2 + 2, u'\0');
    const int32_t n = ucnv_toUChars(table, wide.data(), static_cast<int32_t>(wide.size()),
                                    bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    std::string back(bytes.size() * 2 + 4, '\0');
    int32_t m = 0;
    if (U_SUCCESS(status)) {
        m = ucnv_fromUChars(table, back.data(), static_cast<int32_t>(back.size()), wide.data(), n,
                            &status);
    }
    ucnv_close(table);
    if (U_FAILURE(status) || std::string(back.data(), static_cast<std::size_t>(m)) != bytes) {
        return std::nullopt;
    }
    wide.resize(static_cast<std::size_t>(n));
    return wide;
}

// The base name as the archive rules take it, for the oracle: after the last '/' or '\' that is
// a character of its own.
std::string BaseBytes(const std::string& name, std::uint32_t codePage) {
    std::size_t after = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto b = static_cast<unsigned char>(name[i]);
        const bool pair = (codePage == 936 || codePage == 950) && b >= 0x81 && b <= 0xFE &&
                          i + 1 < name.size() &&
                          ((static_cast<unsigned char>(name[i + 1]) >= 0x40 &&
                            static_cast<unsigned char>(name[i + 1]) <= 0x7E) ||
                           (static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(name[i + 1]) <= 0xFE));
        if (!pair && (b == '/' || b == '\\')) {
            after = i + 1;
        }
        i += pair ? 2 : 1;
    }
    return name.substr(after);
}

struct Outcome {
    int entries = 0;
    int roundTrips = 0;
    QStringList faults;  // the first few
};

void Fault(Outcome& outcome, const QString& text) {
    if (outcome.faults.size() < 5) {
        outcome.faults << text;
    }
}

// Opens one archive, extracts every listed row by its listed name, views a few, and counts the
// entries whose content comes back under their own name.
void RunArchive(ProgramSession& session, const NameArchive& names, std::uint32_t codePage,
                int index, Outcome& outcome) {
    const std::filesystem::path zip = session.WriteArchive("names" + std::to_string(index) + ".zip",
                                                           test_support::ZipArchive{names.entries});
    session.OpenThroughDialog(session.DevicePath(zip));
    framework::CListCtrl& list = session.View()->GetListCtrl();

    const std::filesystem::path out = session.Root() / "documents" / "out";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    list.SetItemState(-1, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    session.Host().QueueDialogAnswer(
        {[](framework::CDialog& dialog) { dialog.ChooseComboItem(ids::IDC_FOLDER, u"out"); },
         true});
    session.Command(ids::ID_FILE_EXTRACT);

    // What Extract wrote, by content, under the device names the folder lists.
    std::map<std::string, std::vector<std::u16string>> written;
    const std::u16string outDevice = session.DevicePath(out);
    for (const platform::FindData& found : platform::FindAll(outDevice + u"\\*.*")) {
        const std::u16string name(platform::BoundedView(found.cFileName));
        const auto mapped = platform::MappedFile::Open(outDevice + u"\\" + name);
        const std::string content =
            mapped ? std::string(reinterpret_cast<const char*>(mapped->Bytes().data()),
                                 mapped->Bytes().size())
                   : std::string();
        written[content].push_back(name);
    }

    // A few rows through View: the text shown is that entry's content.
    const int rows = list.GetItemCount();
    list.SetItemState(-1, 0, framework::LVIS_SELECTED);
    std::map<std::u16string, std::string> viewed;
    for (const int row : {0, rows / 2, rows - 1}) {
        if (row < 0 || row >= rows) {
            continue;
        }
        list.SetItemState(-1, 0, framework::LVIS_SELECTED);
        list.SetItemState(row, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
        const std::u16string name = list.GetItemText(row, 0);
        session.Host().QueueDialogAnswer({[&viewed, name](framework::CDialog& dialog) {
                                              auto& view = static_cast<CViewFileDlg&>(dialog);
                                              viewed[name] = platform::Utf16ToUtf8(view.GetText());
                                          },
                                          true});
        session.Command(ids::ID_FILE_VIEW);
    }

    const int files = static_cast<int>(names.entries.size() - names.skipped);
    if (rows != files) {
        Fault(outcome, QString("archive %1: %2 rows for %3 files").arg(index).arg(rows).arg(files));
    }
    for (const test_support::ZipEntry& entry : names.entries) {
        if (entry.data.empty()) {
            continue;  // a folder or a dot entry, listed by nobody
        }
        ++outcome.entries;
        const auto it = written.find(entry.data);
        if (it == written.end() || it->second.size() != 1) {
            Fault(outcome, QString::fromStdString(entry.data) + ": not extracted once");
            continue;
        }
        const std::u16string& listed = it->second.front();
        // A name with flag bit 11 is UTF-8 whatever code page the others follow.
        const std::uint32_t own = (entry.extraFlags & 0x0800) != 0 ? 65001 : codePage;
        const auto expected = Oracle(BaseBytes(entry.name, own), own);
        if (expected && *expected != listed) {
            Fault(outcome, QString::fromStdString(entry.data) + ": listed as " +
                               QString::fromStdU16String(listed));
            continue;
        }
        if (const auto shown = viewed.find(listed);
            shown != viewed.end() && shown->second != entry.data) {
            Fault(outcome, QString::fromStdString(entry.data) + ": viewed as " +
                               QString::fromStdString(shown->second));
            continue;
        }
        ++outcome.roundTrips;
    }
}

struct EveryListedNameFindsItsEntryRow {
    std::string name;
    int family;
};

std::vector<EveryListedNameFindsItsEntryRow> EveryListedNameFindsItsEntryRows() {
    std::vector<EveryListedNameFindsItsEntryRow> rows;
    rows.push_back({"every_two_byte_GBK_name", 0});
    rows.push_back({"every_two_byte_Big5_name", 1});
    rows.push_back({"Latin_1_in_GBK_names", 2});
    rows.push_back({"bytes_no_character_takes", 3});
    rows.push_back({"UTF_8_without_flag_11", 4});
    rows.push_back({"UTF_8_with_flag_11", 5});
    rows.push_back({"Big5_0x5C_trail_bytes", 6});
    rows.push_back({"90_hanzi_names", 7});
    rows.push_back({"dot_entries", 8});
    rows.push_back({"deep_paths_over_259_bytes", 9});
    return rows;
}

class NameRoundTripTest : public testing::TestWithParam<EveryListedNameFindsItsEntryRow> {};

TEST_P(NameRoundTripTest, EveryListedNameFindsItsEntry) {
    const EveryListedNameFindsItsEntryRow& row = GetParam();
    const Family names = FamilyOf(row.family);
#ifdef NAMES_FIXED_ACP
    const std::uint32_t codePage = kFixedCodePage;
#else
    const std::uint32_t codePage = names.codePage;
#endif
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    Outcome outcome;
    for (std::size_t i = 0; i < names.archives.size(); ++i) {
        RunArchive(session, names.archives[i], codePage, static_cast<int>(i), outcome);
    }
    qInfo("%s: %d of %d names round-trip (%.1f%%)", GetParam().name.c_str(), outcome.roundTrips,
          outcome.entries,
          outcome.entries > 0 ? 100.0 * outcome.roundTrips / outcome.entries : 0.0);
    ASSERT_TRUE(outcome.faults.isEmpty()) << qPrintable(outcome.faults.join("; "));
    ASSERT_EQ(outcome.roundTrips, outcome.entries);
}

INSTANTIATE_TEST_SUITE_P(Families, NameRoundTripTest,
                         testing::ValuesIn(EveryListedNameFindsItsEntryRows()),
                         test_support::RowName());

}  // namespace
