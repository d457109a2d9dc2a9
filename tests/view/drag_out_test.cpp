// Rows dragged out of the list: what the drag hands to Qt (its QMimeData) when it starts, made
// by the list's widget as a real drag makes it, without running a drag loop. It carries the
// selected rows' files in the workspace as text/uri-list, each file already complete on disk; a
// row whose entry cannot be extracted is left out, and when no row's can, nothing is dragged.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "tests/support/host_files.h"
#include "tests/support/program/program_session.h"
#include "tests/support/row_name.h"
#include "tests/support/zip_writer.h"
#include "view/dunmere_unzip_view.h"

namespace {

using test_support::PrintTo;
using test_support::ProgramSession;
using test_support::Utf8;
using test_support::ZipEntry;

// Large enough that a file cut short or written later would show.
const std::string kBig(3 * 1024 * 1024 + 17, 'b');

// The archive every row drags from: a large deflated file, a GBK name, two entries of one base
// name (the second listed as "readme (2).txt"), and a deflated entry cut short.
std::vector<ZipEntry> Entries() {
    ZipEntry cut{.name = "cut.bin", .data = std::string(40000, 'c'), .method = 8};
    cut.damage = test_support::DeflateDamage::Truncate;
    return {
        {.name = "big.bin", .data = kBig, .method = 8},
        {.name = "\xD6\xD0\xCE\xC4.txt", .data = "zhong wen\n"},  // 中文.txt
        {.name = "a/readme.txt", .data = "first readme\n", .method = 8},
        {.name = "b/readme.txt", .data = "second readme\n", .method = 8},
        cut,
    };
}

struct DragRow {
    const char* name;
    std::vector<std::u16string> selected;  // the rows selected, by name
    // The files the drag carries in the list's order, by row name, with the content each holds
    // when it starts; none: no drag starts.
    std::vector<std::pair<std::u16string, std::string>> carried;
};

class DragOutTest : public testing::TestWithParam<DragRow> {};

TEST_P(DragOutTest, CarriesTheSelectedRowsFilesComplete) {
    const DragRow& row = GetParam();
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    const std::filesystem::path zip = session.WriteArchive("drag.zip", {.entries = Entries()});
    session.OpenThroughDialog(session.DevicePath(zip));
    framework::CListCtrl& list = session.View()->GetListCtrl();
    list.SetItemState(-1, 0, framework::LVIS_SELECTED);
    for (const std::u16string& name : row.selected) {
        int found = -1;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemText(i, 0) == name) {
                found = i;
            }
        }
        ASSERT_NE(found, -1) << Utf8(name) << " is not listed";
        list.SetItemState(found, framework::LVIS_SELECTED, framework::LVIS_SELECTED);
    }

    const std::unique_ptr<QMimeData> data = list.SendBeginDrag();

    if (row.carried.empty()) {
        EXPECT_EQ(data, nullptr) << "a drag with nothing to drop";
        return;
    }
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->formats().contains(QStringLiteral("text/uri-list")));
    // text/uri-list: one URL a line, each the file URL of the row's file in the workspace.
    QList<QByteArray> lines = data->data(QStringLiteral("text/uri-list")).split('\n');
    lines.removeAll(QByteArray());
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(row.carried.size()));
    for (std::size_t i = 0; i < row.carried.size(); ++i) {
        const auto& [name, content] = row.carried[i];
        const QUrl url = QUrl::fromEncoded(lines[static_cast<qsizetype>(i)].trimmed());
        ASSERT_TRUE(url.isLocalFile()) << lines[static_cast<qsizetype>(i)].toStdString();
        const std::filesystem::path path(url.toLocalFile().toStdString());
        EXPECT_EQ(path.parent_path(), session.Workspace()) << path;
        EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName().toStdU16String(), name) << path;
        // Complete when the drag starts: a drop that copies it gets the whole entry.
        EXPECT_EQ(test_support::ReadBytes(path), content) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DragOutTest,
                         testing::Values(DragRow{"LargeFile", {u"big.bin"}, {{u"big.bin", kBig}}},
                                         DragRow{"GbkNameAndNumberedRow",
                                                 {u"\u4E2D\u6587.txt", u"readme (2).txt"},
                                                 {{u"readme (2).txt", "second readme\n"},
                                                  {u"\u4E2D\u6587.txt", "zhong wen\n"}}},
                                         DragRow{"DamagedRowIsLeftOut",
                                                 {u"readme.txt", u"cut.bin"},
                                                 {{u"readme.txt", "first readme\n"}}},
                                         DragRow{"NoRowExtractsSoNoDrag", {u"cut.bin"}, {}},
                                         DragRow{"NoRowSelectedSoNoDrag", {}, {}}),
                         test_support::RowName());

}  // namespace
