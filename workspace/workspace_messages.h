#pragma once

// The texts of the workspace's own message boxes, under the caption of the archive operations'
// summaries. The listing's failed open shows the archive operations' text (archive_messages.h).

#include <string_view>

#include "archive/archive_messages.h"

namespace workspace {

inline constexpr std::u16string_view kWorkspaceCaption = archive::kMemberCaption;

// The workspace has no path to clear.
inline constexpr std::u16string_view kTempPathIsNull = u"TempPath == null";

}  // namespace workspace
