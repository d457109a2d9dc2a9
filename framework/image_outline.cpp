/*
 * Recolours the dark rim of a small picture when the palette's background is dark. Each dark
 * opaque pixel is tested against its four direct neighbours, and any transparent one makes it part
 * of the rim.
 */
#include "framework/image_outline.h"

#include <QColor>
#include <QImage>
#include <QPalette>

namespace framework {
namespace {

// Below this lightness (0-255) a background counts as dark, and a pixel as part of an outline.
constexpr int kDarkLightness = 96;

bool IsTransparentAt(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        // Past the edge lies the background.
        return true;
    }
    return qAlpha(image.pixel(x, y)) == 0;
}

}  // namespace

void KeepOutlineVisible(QImage& image, const QPalette& palette) {
    // With the limit at 96, a background of lightness 95 is dark and one of 96 leaves the image
    // untouched.
    if (image.isNull() || palette.color(QPalette::Base).lightness() >= kDarkLightness) {
        return;
    }
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage result = source;
    const QRgb outline = palette.color(QPalette::Text).rgb();
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            if (qAlpha(pixel) == 0 || QColor(pixel).lightness() >= kDarkLightness) {
                continue;
            }
            // Diagonal neighbours do not count, and dark pixels enclosed on all four sides keep
            // their colour.
            if (IsTransparentAt(source, x - 1, y) || IsTransparentAt(source, x + 1, y) ||
                IsTransparentAt(source, x, y - 1) || IsTransparentAt(source, x, y + 1)) {
                result.setPixel(x, y, outline);
            }
        }
    }
    image = result;
}

}  // namespace framework
