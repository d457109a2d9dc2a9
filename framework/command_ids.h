#pragma once

// Command identifiers and results that belong to the framework itself. The program's own
// commands are plain numbers of its resources.

#include <cstdint>

namespace framework {

using CommandId = std::uint32_t;

inline constexpr CommandId ID_FILE_NEW = 57600;
inline constexpr CommandId ID_FILE_OPEN = 57601;
inline constexpr CommandId ID_FILE_CLOSE = 57602;
inline constexpr CommandId ID_FILE_MRU_FILE1 = 57616;
inline constexpr CommandId ID_FILE_MRU_FILE4 = 57619;
inline constexpr CommandId ID_APP_ABOUT = 57664;
inline constexpr CommandId ID_APP_EXIT = 57665;

// Results of a modal dialog or message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// The string whose text is the program's title (the caption of the framework's message boxes).
inline constexpr std::uint32_t AFX_IDS_APP_TITLE = 57344;

// Show commands for CWnd::ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

}  // namespace framework
