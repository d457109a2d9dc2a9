#pragma once

// The question Extract and Extract all ask before writing over a file that already stands in
// the folder the person chose: "NAME already exists. Replace it?" with Replace, Replace all,
// Skip and Cancel, through the modal host.

#include <string_view>

#include "archive/output_target.h"

namespace view {

// The answer for the file `nameBytes` (its base name, name bytes); the archive operation keeps
// to a Replace all by itself.
archive::ReplaceAnswer AskToReplace(std::string_view nameBytes);

}  // namespace view
