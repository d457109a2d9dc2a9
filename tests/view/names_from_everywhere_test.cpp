// Names from everywhere: archives generated the way archivers in each language write them (raw
// GBK, Big5 or Shift-JIS names beside names flagged UTF-8, Info-ZIP's Unicode Path field with a
// matching and a stale CRC-32, Japanese, Korean, Western DOS and Cyrillic sets, bytes that no
// code page takes, and DUNMERE_ACP fixing or failing to fix the code page) are opened through
// the program. Each row's listed names must be the names its archiver meant, and View and
// Extract all of each listed row must give that entry's own content under that name. Byte
// fixtures are Python's encodings (gbk, big5, cp932, cp949, cp850, cp866, utf-8) of the names
// beside them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
#include "tests/support/scoped_env.h"
#include "tests/support/zip_writer.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

namespace {

using test_support::PrintTo;
using test_support::ProgramSession;

constexpr std::uint16_t kUtf8Flag = 0x0800;

using test_support::UnicodePathExtraField;

// One entry: its stored bytes, how it is marked, and the name it must list as.
struct Named {
    std::string stored;
    std::u16string listed;
    std::uint16_t flags = 0;
    std::string extra{};
};

struct EverywhereRow {
    const char* name;
    std::vector<Named> entries;
    std::optional<std::string> acp{};  // DUNMERE_ACP, unset when none
};

class NamesFromEverywhereTest : public testing::TestWithParam<EverywhereRow> {};

TEST_P(NamesFromEverywhereTest, EachRowShowsViewsAndExtractsItsOwnEntry) {
    const EverywhereRow& row = GetParam();
    const test_support::ScopedEnv acp("DUNMERE_ACP", row.acp);
    ProgramSession session;
    ASSERT_TRUE(session.Start());

    test_support::ZipArchive archive;
    std::map<std::u16string, std::string> contentOf;
    for (std::size_t i = 0; i < row.entries.size(); ++i) {
        const Named& named = row.entries[i];
        test_support::ZipEntry entry;
        entry.name = named.stored;
        entry.data = "entry " + std::to_string(i) + "\n";
        entry.extraFlags = named.flags;
        entry.extraField = named.extra;
        archive.entries.push_back(entry);
        contentOf[named.listed] = entry.data;
    }
    const std::filesystem::path zip = session.WriteArchive("names.zip", archive);
    session.OpenThroughDialog(session.DevicePath(zip));
    framework::CListCtrl& list = session.View()->GetListCtrl();

    // Each listed name with the size its row shows, which its entry's record gives.
    std::map<std::u16string, std::u16string> listed;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        listed[list.GetItemText(i, 0)] = list.GetItemText(i, 2);
    }

    // View of each row shows its own entry's text.
    std::map<std::u16string, std::string> viewed;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const std::u16string name = list.GetItemText(i, 0);
        list.SetItemState(-1, 0, framework::LVIS_SELECTED);
        list.SetItemState(i, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
        session.Host().QueueDialogAnswer({[&viewed, name](framework::CDialog& dialog) {
                                              auto& view = static_cast<CViewFileDlg&>(dialog);
                                              viewed[name] = platform::Utf16ToUtf8(view.GetText());
                                          },
                                          true});
        session.Command(ids::ID_FILE_VIEW);
    }

    // Extract all writes each entry's content under its listed name.
    const std::filesystem::path out = session.Root() / "documents" / "out";
    std::filesystem::create_directories(out);
    session.Host().QueueDialogAnswer(
        {[](framework::CDialog& dialog) { dialog.ChooseComboItem(ids::IDC_FOLDER, u"out"); },
         true});
    session.Command(ids::ID_FILE_EXTRACT_ALL);
    std::map<std::u16string, std::string> written;
    const std::u16string outDevice = session.DevicePath(out);
    for (const platform::FindData& found : platform::FindAll(outDevice + u"\\*.*")) {
        const std::u16string name(platform::BoundedView(found.cFileName));
        const auto mapped = platform::MappedFile::Open(outDevice + u"\\" + name);
        written[name] = mapped ? std::string(reinterpret_cast<const char*>(mapped->Bytes().data()),
                                             mapped->Bytes().size())
                               : std::string();
    }

    // An entry is right when it lists under its name with its size, and View and Extract all
    // of that row give its content.
    std::size_t right = 0;
    for (const auto& [name, content] : contentOf) {
        const std::u16string size = platform::Utf8ToUtf16(std::to_string(content.size()) + "b");
        const bool ok = listed.count(name) == 1 && listed[name] == size &&
                        viewed[name] == content && written.count(name) == 1 &&
                        written[name] == content;
        right += ok;
        EXPECT_TRUE(ok) << platform::Utf16ToUtf8(name) << ": listed " << listed.count(name)
                        << " of size " << platform::Utf16ToUtf8(listed[name]) << ", viewed \""
                        << viewed[name] << "\", extracted \"" << written[name] << "\"";
    }
    std::printf("%s: %zu of %zu names right\n", row.name, right, contentOf.size());
    EXPECT_EQ(listed.size(), contentOf.size());
    EXPECT_EQ(written.size(), contentOf.size());
}

const std::string kGbkZhongWen = "\xD6\xD0\xCE\xC4.txt";      // 中文.txt
const std::string kShiftJisBiaoShi = "\x95\x5C\x8E\xA6.txt";  // 表示.txt, 0x5C trail byte

INSTANTIATE_TEST_SUITE_P(
    Archives, NamesFromEverywhereTest,
    testing::Values(
        // A Windows archiver in a Chinese locale: raw GBK names, and names GBK cannot hold
        // flagged UTF-8.
        EverywhereRow{"GbkBesideFlaggedUtf8",
                      {{kGbkZhongWen, u"\u4E2D\u6587.txt"},
                       {"\xF0\x9F\x98\x80\xE8\xA1\xA8\xE6\x83\x85.txt",
                        u"\U0001F600\u8868\u60C5.txt", kUtf8Flag},
                       {"\xC3\x86r\xC3\xB8sk\xC3\xB8"
                        "bing.txt",
                        u"\u00C6r\u00F8sk\u00F8bing.txt", kUtf8Flag},
                       // GBK can write this one: it still lists as its UTF-8 name says.
                       {"\xE8\xA1\xA8\xE6\x83\x85.txt", u"\u8868\u60C5.txt", kUtf8Flag}}},
        // Big5 names with 0x5C trail bytes and one flagged name.
        EverywhereRow{
            "Big5BesideFlaggedUtf8",
            {{"\xC1"
              "c\xC5\xE9\xA4\xA4\xA4\xE5.txt",
              u"\u7E41\u9AD4\u4E2D\u6587.txt"},
             {"\xB3\x5C\xA5\x5C\xBB\x5C.txt", u"\u8A31\u529F\u84CB.txt"},
             {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", u"\u65E5\u672C\u8A9E.txt", kUtf8Flag}}},
        EverywhereRow{"ShiftJisBesideFlaggedUtf8",
                      {{"\x83"
                        "e\x83X\x83g.txt",
                        u"\u30C6\u30B9\u30C8.txt"},
                       {kShiftJisBiaoShi, u"\u8868\u793A.txt"},
                       {"caf\xC3\xA9.txt", u"caf\u00E9.txt", kUtf8Flag}}},
        // Info-ZIP's zip: raw Shift-JIS name and its Unicode Path; a stale field is ignored.
        EverywhereRow{"UnicodePathMatches",
                      {{kShiftJisBiaoShi, u"\u8868\u793A.txt", 0,
                        UnicodePathExtraField("\xE8\xA1\xA8\xE7\xA4\xBA.txt", kShiftJisBiaoShi)},
                       {kGbkZhongWen, u"\u4E2D\u6587.txt"}}},
        // A Unicode Path or flagged name that shows as a plain entry's name is numbered from the
        // name it shows, past every name shown (说明 (2).txt is one); one whose stored bytes are
        // another entry's but that shows apart keeps its own.
        EverywhereRow{"UnicodePathCollidesWithPlain",
                      {{"\xB1\xED\xCA\xBE.txt", u"\u8868\u793A.txt"},
                       {kShiftJisBiaoShi, u"\u8868\u793A (2).txt", 0,
                        UnicodePathExtraField("\xE8\xA1\xA8\xE7\xA4\xBA.txt", kShiftJisBiaoShi)}}},
        EverywhereRow{"StoredNameCollidesShownApart",
                      {{kGbkZhongWen, u"\u4E2D\u6587.txt"},
                       {kGbkZhongWen, u"\u8868\u793A.txt", 0,
                        UnicodePathExtraField("\xE8\xA1\xA8\xE7\xA4\xBA.txt", kGbkZhongWen)}}},
        EverywhereRow{"FlaggedCollidesWithPlain",
                      {{"\xCB\xB5\xC3\xF7.txt", u"\u8BF4\u660E.txt"},
                       {"\xE8\xAF\xB4\xE6\x98\x8E.txt", u"\u8BF4\u660E (3).txt", kUtf8Flag},
                       {"\xE8\xAF\xB4\xE6\x98\x8E (2).txt", u"\u8BF4\u660E (2).txt", kUtf8Flag}}},
        EverywhereRow{
            "UnicodePathStale",
            {{kGbkZhongWen, u"\u4E2D\u6587.txt", 0,
              UnicodePathExtraField("\xE6\x97\xA7\xE5\x90\x8D.txt", "old name", 0x12345678)},
             {"\xB1\xA8\xB8\xE6.doc", u"\u62A5\u544A.doc"}}},
        EverywhereRow{"ShiftJisSet",
                      {{"\x89\xEF\x8B"
                        "c\x8E\x91\x97\xBF.docx",
                        u"\u4F1A\u8B70\u8CC7\u6599.docx"},
                       {"\x90V\x82\xB5\x82\xA2\x83t\x83H\x83\x8B\x83_\x81[.txt",
                        u"\u65B0\u3057\u3044\u30D5\u30A9\u30EB\u30C0\u30FC.txt"},
                       {"\x83"
                        "e\x83X\x83g.txt",
                        u"\u30C6\u30B9\u30C8.txt"},
                       {"\x8C\xA9\x90\xCF\x8F\x91_2023\x94N4\x8C\x8E.xlsx",
                        u"\u898B\u7A4D\u66F8_2023\u5E744\u6708.xlsx"},
                       {kShiftJisBiaoShi, u"\u8868\u793A.txt"},
                       {"\x83\x5C\x83t\x83g\x83"
                        "E\x83"
                        "F\x83"
                        "A\x8E"
                        "d\x97l\x8F\x91.pdf",
                        u"\u30BD\u30D5\u30C8\u30A6\u30A7\u30A2\u4ED5\u69D8\u66F8.pdf"}}},
        EverywhereRow{
            "KoreanSet",
            {{"\xC7\xD1\xB1\xB9\xBE\xEE.txt", u"\uD55C\uAD6D\uC5B4.txt"},
             {"\xBA\xB8\xB0\xED\xBC\xAD_2023\xB3\xE2.hwp", u"\uBCF4\uACE0\uC11C_2023\uB144.hwp"},
             {"\xB0\xA1\xC1\xB7\xBF\xA9\xC7\xE0.jpg", u"\uAC00\uC871\uC5EC\uD589.jpg"},
             {"\xC8\xB8\xC0\xC7\xB7\xCF.docx", u"\uD68C\uC758\uB85D.docx"},
             {"\xBB\xF5 \xB9\xAE\xBC\xAD.txt", u"\uC0C8 \uBB38\uC11C.txt"}}},
        EverywhereRow{"WesternDosSet",
                      {{"caf\x82.txt", u"caf\u00E9.txt"},
                       {"Gr\x94\xE1"
                        "e.txt",
                        u"Gr\u00F6\u00DFe.txt"},
                       {"\x9A"
                        "bersicht.doc",
                        u"\u00DCbersicht.doc"},
                       {"r\x82sum\x82.pdf", u"r\u00E9sum\u00E9.pdf"},
                       {"ni\xA4o.jpg", u"ni\u00F1o.jpg"}}},
        EverywhereRow{
            "CyrillicUnderAcp866",
            {{"\x8F\xE0\xA8\xA2\xA5\xE2.txt", u"\u041F\u0440\u0438\u0432\u0435\u0442.txt"},
             {"\x84\xAE\xAA\xE3\xAC\xA5\xAD\xE2.doc",
              u"\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442.doc"},
             {"\x8E\xE2\xE7\xF1\xE2.txt", u"\u041E\u0442\u0447\u0451\u0442.txt"}},
            "866"},
        // A value that names no code page is ignored: the GBK names decide.
        EverywhereRow{
            "UnknownAcp",
            {{kGbkZhongWen, u"\u4E2D\u6587.txt"}, {"\xB1\xA8\xB8\xE6.doc", u"\u62A5\u544A.doc"}},
            "4321"},
        // DUNMERE_ACP=932: the 0x5C trail byte splits nothing.
        EverywhereRow{"ShiftJisUnderAcp932",
                      {{kShiftJisBiaoShi, u"\u8868\u793A.txt"},
                       {"\xE6\x97\xA5.txt", u"\u65E5.txt", kUtf8Flag}},
                      "932"},
        // Bytes that no code page takes stay bytes of their own, each name apart.
        EverywhereRow{"BytesNoCodePageTakes",
                      {{kGbkZhongWen, u"\u4E2D\u6587.txt"},
                       {"\x81"
                        "0.txt",
                        u"\xDC81"
                        u"0.txt"},
                       {"\x82"
                        "0.txt",
                        u"\xDC82"
                        u"0.txt"},
                       {"end\xC4", u"end\xDCC4"}}}),
    test_support::RowName());

}  // namespace
