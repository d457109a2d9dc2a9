#pragma once

// The identifiers that the program's resources, menus, command bar and handlers share. The
// resources themselves are data of the shell; the view and the shell both name them by these.

#include <cstdint>

#include "framework/command_ids.h"

namespace ids {

using framework::CommandId;

// Commands of the program's own (the framework's are in framework/command_ids.h).
inline constexpr CommandId ID_FILE_COMMENT = 32771;
inline constexpr CommandId ID_ARCHIVE_PROPERTY = 32772;
inline constexpr CommandId ID_FILE_ABOUT = 32773;
inline constexpr CommandId ID_FILE_VIEW = 32774;
inline constexpr CommandId ID_FILE_EXTRACT = 32775;
inline constexpr CommandId ID_FILE_EXTRACT_ALL = 32776;
inline constexpr CommandId ID_FILE_PROPERTY = 32780;
// Reads every entry and checks it; hands the selected file to its default application.
inline constexpr CommandId ID_ARCHIVE_TEST = 32777;
inline constexpr CommandId ID_FILE_OPEN_WITH = 32778;

// The document template: the frame's menu, its icon and its document string.
inline constexpr std::uint32_t IDR_MAINFRAME = 128;
// The tap-and-hold menus: over a row, and over the empty part of the list.
inline constexpr std::uint32_t IDR_ROW_MENU = 133;
inline constexpr std::uint32_t IDR_ARCHIVE_MENU = 142;

// Bitmaps: the command bar's strip of five 16 x 16 images, and the row image.
inline constexpr std::uint32_t IDB_COMMAND_BAR = 128;
inline constexpr std::uint32_t IDB_ROW_IMAGE = 139;
inline constexpr int kCommandBarImageCount = 5;
inline constexpr int kSmallImageSize = 16;

// Dialog templates.
inline constexpr std::uint32_t IDD_ABOUTBOX = 100;
inline constexpr std::uint32_t IDD_EXTRACT_TO = 134;
inline constexpr std::uint32_t IDD_PROPERTY = 136;
inline constexpr std::uint32_t IDD_COMMENT = 137;
inline constexpr std::uint32_t IDD_VIEW_FILE = 140;
inline constexpr std::uint32_t IDD_PASSWORD = 143;

// Controls of the dialog templates.
inline constexpr int IDC_FOLDER = 1000;
inline constexpr int IDC_LOCATION = 1001;
inline constexpr int IDC_PROPERTY_NAME = 1002;
inline constexpr int IDC_PROPERTY_MODIFIED = 1003;
inline constexpr int IDC_PROPERTY_FILES = 1004;
inline constexpr int IDC_PROPERTY_PACKED = 1005;
inline constexpr int IDC_PROPERTY_UNPACKED = 1007;
inline constexpr int IDC_PROPERTY_RATIO = 1009;
inline constexpr int IDC_COMMENT_TEXT = 1010;
inline constexpr int IDC_VIEW_TEXT = 1013;
inline constexpr int IDC_PASSWORD_PROMPT = 1014;
inline constexpr int IDC_PASSWORD_TEXT = 1015;
inline constexpr int IDC_KEEP_FOLDERS = 1016;
inline constexpr int IDC_OPEN_FOLDER = 1017;

// Strings.
inline constexpr std::uint32_t IDS_APP_TITLE = framework::AFX_IDS_APP_TITLE;
inline constexpr std::uint32_t IDS_COLUMN_NAME = 57666;
inline constexpr std::uint32_t IDS_COLUMN_TIME = 57667;
inline constexpr std::uint32_t IDS_COLUMN_SIZE = 57668;
inline constexpr std::uint32_t IDS_MAIN_MEMORY = 57669;
// The six command-bar tooltips follow one another from here.
inline constexpr std::uint32_t IDS_TOOLTIP_FIRST = 57670;
inline constexpr std::uint32_t IDS_FILE_OPEN_FAILURE = 57676;
// The end of Test: "%d" stands for the counts, in the order they are named.
inline constexpr std::uint32_t IDS_TEST_NO_ERRORS = 57677;
inline constexpr std::uint32_t IDS_TEST_DAMAGED = 57678;
// The desktop did not take a file or a folder; "%s" stands for its name.
inline constexpr std::uint32_t IDS_OPEN_WITH_FAILURE = 57679;
inline constexpr std::uint32_t IDS_OPEN_FOLDER_FAILURE = 57680;
// The Extract-to dialog's Location items after the cards, and its folder chooser's title.
inline constexpr std::uint32_t IDS_ARCHIVE_FOLDER = 57681;
inline constexpr std::uint32_t IDS_OTHER_FOLDER = 57682;
inline constexpr std::uint32_t IDS_CHOOSE_FOLDER_TITLE = 57683;
// "%s" stands for the existing file's name.
inline constexpr std::uint32_t IDS_REPLACE_QUESTION = 57684;

}  // namespace ids
