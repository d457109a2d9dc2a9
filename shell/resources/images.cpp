// The program's pictures: our own drawings, 16 colours at most, white or transparent where
// nothing is drawn.

#include "shell/resources/resource_parts.h"
#include "shell/resources/xpm_text.h"

// Open, Close, View, Extract and Extract all, 16 x 16 each, side by side.
#include "shell/resources/images/command_bar_strip.xpm"
// A page of text on white, which the row image list masks.
#include "shell/resources/images/row_image.xpm"
// An archive box with a page coming out of it, in the two sizes of the program's icon.
#include "shell/resources/images/app_icon_16.xpm"
#include "shell/resources/images/app_icon_32.xpm"

namespace shell::resources {

framework::BitmapResource CommandBarStrip() {
    return {XpmFileText(kCommandBarStripXpm)};
}

framework::BitmapResource RowImage() {
    return {XpmFileText(kRowImageXpm)};
}

framework::IconResource AppIcon() {
    return {{XpmFileText(kAppIcon16Xpm), XpmFileText(kAppIcon32Xpm)}};
}

}  // namespace shell::resources
