// The pictures' outlines on light and dark palettes: a 6 x 5 picture, a black frame around a white
// fill with one black dot inside, on a transparent border of one pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include <string>
#include <vector>

#include "tests/support/row_name.h"

#include "framework/image_outline.h"

namespace {

using test_support::PrintTo;

// '.' transparent, 'k' black, 'w' white, 'L' the dark palette's text colour.
QImage Picture(const std::vector<std::string>& rows) {
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                 QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            image.setPixel(x, y,
                           c == '.'   ? qRgba(0, 0, 0, 0)
                           : c == 'k' ? qRgb(0, 0, 0)
                           : c == 'L' ? qRgb(0xEE, 0xEE, 0xEE)
                                      : qRgb(0xFF, 0xFF, 0xFF));
        }
    }
    return image;
}

QPalette Palette(QColor base, QColor text) {
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    return palette;
}

struct OutlineCase {
    const char* name;
    QPalette palette;
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const OutlineCase& c) {
    return out << c.name;
}

const std::vector<std::string> kPicture = {
    "......", ".kkkk.", ".kwkk.", ".kwwk.", ".kkkk.",
};

class ImageOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(ImageOutlineTest, OuterOutlineFollowsThePalette) {
    QImage image = Picture(kPicture);
    framework::KeepOutlineVisible(image, GetParam().palette);
    EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), Picture(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Palettes, ImageOutlineTest,
                         ::testing::Values(
                             // On a light background the picture is shown as drawn.
                             OutlineCase{"Light", Palette(Qt::white, Qt::black), kPicture},
                             // On a dark one the outer frame takes the light text colour; the black
                             // inside the frame (the dot touching no transparent pixel) stays.
                             OutlineCase{
                                 "Dark",
                                 Palette(QColor(0x20, 0x20, 0x20), QColor(0xEE, 0xEE, 0xEE)),
                                 {"......", ".LLLL.", ".LwkL.", ".LwwL.", ".LLLL."}}),
                         test_support::RowName());

}  // namespace
