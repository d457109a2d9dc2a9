/*
 * Turns a bitmap resource into a row of equally wide pixmaps. Create looks up the bytes and
 * decodes them, and SplitImageStrip cuts the strip, clears the mask colour and adapts outlines to
 * the palette. The masking has to come before the outline step, which finds edges by looking for
 * transparent pixels.
 */
#include "framework/image_list.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>

#include "framework/image_outline.h"
#include "framework/resource_module.h"

namespace framework {

std::vector<QPixmap> SplitImageStrip(const QImage& strip, int cx, COLORREF mask) {
    std::vector<QPixmap> images;
    if (strip.isNull() || cx <= 0) {
        return images;
    }
    // The loops below read scan lines as QRgb and write alpha, so the pixels must be 32 bits wide
    // with an alpha channel.
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    // The handheld writes colours as 0x00BBGGRR.
    const QRgb transparent =
        qRgb(static_cast<int>(mask & 0xFF), static_cast<int>((mask >> 8) & 0xFF),
             static_cast<int>((mask >> 16) & 0xFF));
    // Only full widths are cut: a strip 50 pixels wide with `cx` 16 gives images at 0, 16 and 32,
    // and the last 2 columns are dropped.
    for (int x = 0; x + cx <= source.width(); x += cx) {
        QImage image = source.copy(x, 0, cx, source.height());
        for (int y = 0; mask != CLR_NONE && y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int i = 0; i < image.width(); ++i) {
                if ((line[i] & 0x00FFFFFF) == (transparent & 0x00FFFFFF)) {
                    line[i] = 0;
                }
            }
        }
        if (QGuiApplication::instance() != nullptr) {
            KeepOutlineVisible(image, QGuiApplication::palette());
        }
        images.push_back(QPixmap::fromImage(image));
    }
    return images;
}

bool CImageList::Create(std::uint32_t bitmapId, int cx, int /*grow*/, COLORREF mask) {
    // Cleared before the lookup, so a failed call leaves an empty list, not the previous images.
    m_images.clear();
    const BitmapResource* bitmap = FindBitmapResource(bitmapId);
    if (bitmap == nullptr) {
        return false;
    }
    const QImage strip = QImage::fromData(reinterpret_cast<const uchar*>(bitmap->data.data()),
                                          static_cast<int>(bitmap->data.size()));
    // Unreadable data decodes to a null image, which yields no images and so a false result.
    m_images = SplitImageStrip(strip, cx, mask);
    return !m_images.empty();
}

void CImageList::DeleteImageList() {
    m_images.clear();
}

QPixmap CImageList::Image(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_images.size()) {
        return {};
    }
    return m_images[static_cast<std::size_t>(index)];
}

}  // namespace framework
