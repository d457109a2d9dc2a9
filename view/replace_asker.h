#pragma once

// The question Extract and Extract all ask before writing over a file that already stands in
// the folder the person chose: "NAME already exists. Replace it?" with Replace, Replace all,
// Skip and Cancel, through the modal host.

#include "archive/output_target.h"

namespace view {

// The answer for the file `name`, shown as its row shows it; the archive operation keeps to a
// Replace all by itself.
archive::ReplaceAnswer AskToReplace(const archive::ShownName& name);

}  // namespace view
