// The program's resources as the framework loads them: the pictures, the tap-and-hold menus and
// the frame's string copies.

#include <QImage>
#include <QStringList>
#include <QtTest>

#include "framework/image_list.h"
#include "framework/menu.h"
#include "framework/resource_module.h"
#include "framework/testing/scripted_modal_host.h"
#include "shell/main_frame.h"
#include "shell/resources/program_resources.h"
#include "tests/view/support/qt_compare.h"
#include "view/resource_ids.h"

using test_view::Q;

class ResourcesTest : public QObject {
    Q_OBJECT

  private slots:
    void bitmapsCutIntoImages_data();
    void bitmapsCutIntoImages();
    void iconSizes();
    void popupMenus_data();
    void popupMenus();
    void stringCopies_data();
    void stringCopies();
};

void ResourcesTest::bitmapsCutIntoImages_data() {
    QTest::addColumn<uint>("bitmap");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("images");
    QTest::newRow("command bar strip") << uint{ids::IDB_COMMAND_BAR} << 80 << 5;
    QTest::newRow("row image") << uint{ids::IDB_ROW_IMAGE} << 16 << 1;
}

void ResourcesTest::bitmapsCutIntoImages() {
    QFETCH(uint, bitmap);
    QFETCH(int, width);
    QFETCH(int, images);
    framework::ScopedResourceModule installed(shell::ProgramResources());
    const framework::BitmapResource* resource = framework::FindBitmapResource(bitmap);
    QVERIFY(resource != nullptr);

    QImage strip;
    QVERIFY(strip.loadFromData(reinterpret_cast<const uchar*>(resource->data.data()),
                               static_cast<int>(resource->data.size())));
    QCOMPARE(strip.size(), QSize(width, 16));
    framework::CImageList list;
    QVERIFY(list.Create(bitmap, 16, 1, framework::kWhite));
    QCOMPARE(list.GetImageCount(), images);
    for (int i = 0; i < images; ++i) {
        QCOMPARE(list.Image(i).size(), QSize(16, 16));
        // Every picture draws something: not all of it is transparent.
        const QImage image = list.Image(i).toImage();
        bool drawn = false;
        for (int y = 0; y < 16 && !drawn; ++y) {
            for (int x = 0; x < 16 && !drawn; ++x) {
                drawn = qAlpha(image.pixel(x, y)) != 0;
            }
        }
        QVERIFY2(drawn, qPrintable(QString("image %1 is empty").arg(i)));
    }
}

void ResourcesTest::iconSizes() {
    framework::ScopedResourceModule installed(shell::ProgramResources());
    const framework::IconResource* icon = framework::FindIconResource(ids::IDR_MAINFRAME);
    QVERIFY(icon != nullptr);

    QList<QSize> sizes;
    for (const std::string& data : icon->images) {
        QImage image;
        QVERIFY(image.loadFromData(reinterpret_cast<const uchar*>(data.data()),
                                   static_cast<int>(data.size())));
        sizes << image.size();
    }
    QCOMPARE(sizes, (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
}

void ResourcesTest::popupMenus_data() {
    QTest::addColumn<uint>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("row menu") << uint{ids::IDR_ROW_MENU}
                              << QStringList{"Extract... 32775", "View... 32774",
                                             "Property... 32780"};
    QTest::newRow("empty-space menu")
        << uint{ids::IDR_ARCHIVE_MENU}
        << QStringList{"Extract all... 32776", "Comment... 32771", "Property... 32772"};
}

void ResourcesTest::popupMenus() {
    QFETCH(uint, menu);
    QFETCH(QStringList, items);
    framework::ScopedResourceModule installed(shell::ProgramResources());
    framework::CMenu loaded;
    QVERIFY(loaded.LoadMenu(menu));
    framework::CMenu* popup = loaded.GetSubMenu(0);
    QVERIFY(popup != nullptr);

    QStringList shown;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const auto position = static_cast<unsigned>(i);
        shown << Q(popup->GetMenuString(position, framework::MF_BYPOSITION)) + " " +
                     QString::number(popup->GetMenuItemID(i));
        QCOMPARE(popup->GetMenuState(position, framework::MF_BYPOSITION) & framework::MF_GRAYED,
                 0u);
    }
    QCOMPARE(shown, items);
}

void ResourcesTest::stringCopies_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("a tooltip") << uint{ids::IDS_TOOLTIP_FIRST + 3} << "View selected file";
    QTest::newRow("a missing string") << 1u << "";
    QTest::newRow("a string longer than the buffer") << 7u << QString(255, 'w');
}

void ResourcesTest::stringCopies() {
    QFETCH(uint, id);
    QFETCH(QString, text);
    framework::ResourceModule module = shell::ProgramResources();
    module.strings[7] = std::u16string(300, u'w');
    framework::ScopedResourceModule installed(module);

    const std::unique_ptr<char16_t[]> copy = CMainFrame::LoadStringCopy(id);

    QVERIFY(copy != nullptr);
    QCOMPARE(QString::fromUtf16(copy.get()), text);
}

QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
