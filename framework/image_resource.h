#pragma once

// Bitmaps and icons as resource data: the bytes of an image file in a format Qt reads (PNG, XPM,
// BMP). A bitmap strip holds several images side by side; an icon lists its sizes.

#include <string>
#include <vector>

namespace framework {

struct BitmapResource {
    std::string data;
};

struct IconResource {
    std::vector<std::string> images;  // one image file per size
};

}  // namespace framework
