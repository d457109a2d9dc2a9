#pragma once

// A list of equally sized small images cut from one bitmap resource strip.

#include <cstdint>
#include <vector>

#include <QPixmap>

namespace framework {

// A colour as the handheld's windowing layer writes it: 0x00BBGGRR.
using COLORREF = std::uint32_t;
inline constexpr COLORREF kWhite = 0x00FFFFFF;
// No mask colour: every pixel stays as drawn.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

class CImageList {
  public:
    // Cuts bitmap resource `bitmapId` into images `cx` pixels wide; pixels of `mask` colour become
    // transparent. `grow` is accepted for the call's shape and has no effect. False when the
    // bitmap is missing or cannot be read.
    bool Create(std::uint32_t bitmapId, int cx, int grow, COLORREF mask);
    void DeleteImageList();
    int GetImageCount() const { return static_cast<int>(m_images.size()); }

    // Image `index`, or a null pixmap.
    QPixmap Image(int index) const;
    const std::vector<QPixmap>& Images() const { return m_images; }

  private:
    std::vector<QPixmap> m_images;
};

// Cuts `strip` into images `cx` pixels wide with `mask` (or CLR_NONE) as the transparent colour;
// on a dark palette the images' outlines are redrawn to stay visible (see image_outline.h).
std::vector<QPixmap> SplitImageStrip(const QImage& strip, int cx, COLORREF mask);

}  // namespace framework
