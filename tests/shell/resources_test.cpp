// The program's resources as the framework loads them: the pictures, the tap-and-hold menus and
// the frame's string copies.

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include <string>
#include <vector>

#include "framework/image_list.h"
#include "framework/menu.h"
#include "framework/resource_module.h"
#include "framework/testing/scripted_modal_host.h"
#include "shell/main_frame.h"
#include "shell/resources/program_resources.h"
#include "tests/support/qt/qt_text.h"
#include "tests/support/row_name.h"
#include "view/resource_ids.h"

using test_support::Q;

namespace {

using test_support::PrintTo;

struct BitmapsCutIntoImagesRow {
    std::string name;
    uint bitmap;
    int width;
    int images;
};

std::vector<BitmapsCutIntoImagesRow> BitmapsCutIntoImagesRows() {
    std::vector<BitmapsCutIntoImagesRow> rows;
    rows.push_back({"command_bar_strip", uint{ids::IDB_COMMAND_BAR}, 80, 5});
    rows.push_back({"row_image", uint{ids::IDB_ROW_IMAGE}, 16, 1});
    return rows;
}

class BitmapTest : public testing::TestWithParam<BitmapsCutIntoImagesRow> {};

TEST_P(BitmapTest, CutsIntoImages) {
    const BitmapsCutIntoImagesRow& row = GetParam();
    framework::ScopedResourceModule installed(shell::ProgramResources());
    const framework::BitmapResource* resource = framework::FindBitmapResource(row.bitmap);
    ASSERT_NE(resource, nullptr);

    QImage strip;
    ASSERT_TRUE(strip.loadFromData(reinterpret_cast<const uchar*>(resource->data.data()),
                                   static_cast<int>(resource->data.size())));
    ASSERT_EQ(strip.size(), QSize(row.width, 16));
    framework::CImageList list;
    ASSERT_TRUE(list.Create(row.bitmap, 16, 1, framework::kWhite));
    ASSERT_EQ(list.GetImageCount(), row.images);
    for (int i = 0; i < row.images; ++i) {
        ASSERT_EQ(list.Image(i).size(), QSize(16, 16));
        // Every picture draws something: not all of it is transparent.
        const QImage image = list.Image(i).toImage();
        bool drawn = false;
        for (int y = 0; y < 16 && !drawn; ++y) {
            for (int x = 0; x < 16 && !drawn; ++x) {
                drawn = qAlpha(image.pixel(x, y)) != 0;
            }
        }
        ASSERT_TRUE(drawn) << qPrintable(QString("image %1 is empty").arg(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, BitmapTest, testing::ValuesIn(BitmapsCutIntoImagesRows()),
                         test_support::RowName());

TEST(Resources, IconComesInTwoSizes) {
    framework::ScopedResourceModule installed(shell::ProgramResources());
    const framework::IconResource* icon = framework::FindIconResource(ids::IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);

    QList<QSize> sizes;
    for (const std::string& data : icon->images) {
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(data.data()),
                                       static_cast<int>(data.size())));
        sizes << image.size();
    }
    ASSERT_EQ(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
}

struct PopupMenusRow {
    std::string name;
    uint menu;
    QStringList items;
};

std::vector<PopupMenusRow> PopupMenusRows() {
    std::vector<PopupMenusRow> rows;
    rows.push_back({"row_menu", uint{ids::IDR_ROW_MENU},
                    QStringList{"Extract... 32775", "View... 32774", "Property... 32780"}});
    rows.push_back({"empty_space_menu", uint{ids::IDR_ARCHIVE_MENU},
                    QStringList{"Extract all... 32776", "Comment... 32771", "Property... 32772"}});
    return rows;
}

class PopupMenuTest : public testing::TestWithParam<PopupMenusRow> {};

TEST_P(PopupMenuTest, ListsItsItems) {
    const PopupMenusRow& row = GetParam();
    framework::ScopedResourceModule installed(shell::ProgramResources());
    framework::CMenu loaded;
    ASSERT_TRUE(loaded.LoadMenu(row.menu));
    framework::CMenu* popup = loaded.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);

    QStringList shown;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const auto position = static_cast<unsigned>(i);
        shown << Q(popup->GetMenuString(position, framework::MF_BYPOSITION)) + " " +
                     QString::number(popup->GetMenuItemID(i));
        ASSERT_EQ(popup->GetMenuState(position, framework::MF_BYPOSITION) & framework::MF_GRAYED,
                  0u);
    }
    ASSERT_EQ(shown, row.items);
}

INSTANTIATE_TEST_SUITE_P(Menus, PopupMenuTest, testing::ValuesIn(PopupMenusRows()),
                         test_support::RowName());

struct StringCopiesRow {
    std::string name;
    uint id;
    QString text;
};

std::vector<StringCopiesRow> StringCopiesRows() {
    std::vector<StringCopiesRow> rows;
    rows.push_back({"a_tooltip", uint{ids::IDS_TOOLTIP_FIRST + 3}, "View selected file"});
    rows.push_back({"a_missing_string", 1u, ""});
    rows.push_back({"a_string_longer_than_the_buffer", 7u, QString(255, 'w')});
    return rows;
}

class StringCopyTest : public testing::TestWithParam<StringCopiesRow> {};

TEST_P(StringCopyTest, HoldsTheTextCutToTheBuffer) {
    const StringCopiesRow& row = GetParam();
    framework::ResourceModule module = shell::ProgramResources();
    module.strings[7] = std::u16string(300, u'w');
    framework::ScopedResourceModule installed(module);

    const std::unique_ptr<char16_t[]> copy = CMainFrame::LoadStringCopy(row.id);

    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(QString::fromUtf16(copy.get()), row.text);
}

INSTANTIATE_TEST_SUITE_P(Strings, StringCopyTest, testing::ValuesIn(StringCopiesRows()),
                         test_support::RowName());

}  // namespace
