// The pictures on a dark palette (Fusion, light text on a dark window): the command bar's buttons
// and the list's row picture keep an outline that stands out from what they are drawn on. With
// DUNMERE_SCREENSHOTS naming a folder, the window is also saved there as dark_palette.png.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMainWindow>
#include <QPalette>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "framework/command_bar.h"
#include "framework/list_ctrl.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "tests/support/program/program_session.h"
#include "tests/support/program/zip_entries.h"
#include "view/dunmere_unzip_view.h"

using test_support::File;
using test_support::ProgramSession;
using test_support::ZipArchive;

namespace {

QPalette DarkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    palette.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x6d, 0xb5));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// The lightest opaque pixel on the picture's edge rows and columns, where its outline is.
int EdgeLightness(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int lightest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                continue;
            }
            // The first opaque pixel of each line, from either side, is the outline's.
            const bool leftEdge = x == 0 || qAlpha(image.pixel(x - 1, y)) == 0;
            const bool rightEdge = x + 1 == image.width() || qAlpha(image.pixel(x + 1, y)) == 0;
            if (leftEdge || rightEdge) {
                lightest = std::max(lightest, QColor(pixel).lightness());
            }
        }
    }
    return lightest;
}

class DarkPaletteTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(DarkPalette());
    }
};

TEST_F(DarkPaletteTest, PicturesKeepTheirOutline) {
    ProgramSession session;
    ASSERT_TRUE(session.Start());
    session.OpenThroughDialog(session.DevicePath(
        session.WriteArchive("a.zip", ZipArchive{{File("one.txt", "1"), File("two.txt", "22")}})));
    const int background = DarkPalette().color(QPalette::Window).lightness();

    QStringList faint;
    for (QToolButton* button :
         session.Frame()->GetCommandBar()->Widget()->findChildren<QToolButton*>()) {
        if (button->icon().isNull() || !button->text().isEmpty() ||
            button->objectName().startsWith("qt_")) {
            continue;  // the menu, the close button and Qt's own draw no picture of ours
        }
        const int edge = EdgeLightness(button->icon().pixmap(16, 16).toImage());
        if (edge - background < 96) {
            faint << QString("%1: edge %2").arg(button->toolTip()).arg(edge);
        }
    }
    ASSERT_TRUE(faint.isEmpty()) << qPrintable(faint.join(", "));
    auto* list = qobject_cast<QAbstractItemView*>(session.View()->GetListCtrl().GetSafeHwnd());
    ASSERT_NE(list, nullptr);
    const QVariant decoration = list->model()->index(0, 0).data(Qt::DecorationRole);
    const QPixmap row = decoration.canConvert<QIcon>() ? decoration.value<QIcon>().pixmap(16, 16)
                                                       : decoration.value<QPixmap>();
    ASSERT_FALSE(row.isNull());
    ASSERT_TRUE(EdgeLightness(row.toImage()) - background >= 96)
        << "the row picture's edge is faint";

    if (const QByteArray folder = qgetenv("DUNMERE_SCREENSHOTS"); !folder.isEmpty()) {
        QMainWindow* window = session.Frame()->Widget();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(window->grab().save(QString::fromLocal8Bit(folder) + "/dark_palette.png"));
    }
}

}  // namespace
