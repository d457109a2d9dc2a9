#pragma once

// The pieces of the program's resources, one file each, as a resource script would hold them.
// ProgramResources (program_resources.h) puts them together.

#include <cstdint>
#include <map>
#include <string>

#include "framework/accelerator_resource.h"
#include "framework/dialog_template.h"
#include "framework/image_resource.h"
#include "framework/menu_resource.h"

namespace shell::resources {

std::map<std::uint32_t, std::u16string> StringTable();

// Menu 128, the frame's File menu; 133, the row menu; 142, the empty-space menu.
framework::MenuResource MainMenu();
framework::MenuResource RowMenu();
framework::MenuResource ArchiveMenu();

// Accelerators 128, the frame's keys.
framework::AcceleratorResource MainAccelerators();

framework::DialogTemplate AboutDialog();      // 100
framework::DialogTemplate ExtractToDialog();  // 134
framework::DialogTemplate PropertyDialog();   // 136
framework::DialogTemplate CommentDialog();    // 137
framework::DialogTemplate ViewFileDialog();   // 140
framework::DialogTemplate PasswordDialog();   // 143

// Bitmap 128, the command bar's strip; 139, the row image; icon 128, the program's icon.
framework::BitmapResource CommandBarStrip();
framework::BitmapResource RowImage();
framework::IconResource AppIcon();

}  // namespace shell::resources
