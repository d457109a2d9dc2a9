#pragma once

// The program's small pictures are drawn with a black outline for a light background; on a dark
// palette that outline vanishes into the background. The outer outline is then redrawn in the
// palette's text colour, so the picture keeps its edge; the rest of the drawing stays as it is.

class QImage;
class QPalette;

namespace framework {

// Redraws `image`'s outer outline (dark opaque pixels next to a transparent one or on the
// image's edge) in `palette`'s text colour when the palette's background is dark.
void KeepOutlineVisible(QImage& image, const QPalette& palette);

}  // namespace framework
