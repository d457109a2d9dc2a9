#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

std::map<std::uint32_t, std::u16string> StringTable() {
    return {
        // The document template's string: window title "Dunmere Unzip" (the program's name, as
        // the desktop names its windows), no document name, new-document name "Unzip", no
        // filter, file type "Unzip.Document" named "Unzip Document".
        {ids::IDR_MAINFRAME, u"Dunmere Unzip\n\nUnzip\n\n\nUnzip.Document\nUnzip Document"},
        // The program's title, which the framework's message boxes carry as their caption.
        {ids::IDS_APP_TITLE, u"Unzip"},
        {ids::IDS_COLUMN_NAME, u"Name"},
        {ids::IDS_COLUMN_TIME, u"Time"},
        {ids::IDS_COLUMN_SIZE, u"Size"},
        {ids::IDS_MAIN_MEMORY, u"Main Memory"},
        {ids::IDS_TOOLTIP_FIRST + 0, u"File"},
        {ids::IDS_TOOLTIP_FIRST + 1, u"Open file"},
        {ids::IDS_TOOLTIP_FIRST + 2, u"Close file"},
        {ids::IDS_TOOLTIP_FIRST + 3, u"View selected file"},
        {ids::IDS_TOOLTIP_FIRST + 4, u"Extract selected files"},
        {ids::IDS_TOOLTIP_FIRST + 5, u"Extract all files"},
        {ids::IDS_FILE_OPEN_FAILURE, u"File open failure!"},
        {ids::IDS_TEST_NO_ERRORS, u"No errors found in %d files."},
        {ids::IDS_TEST_DAMAGED, u"Damaged files: %d of %d"},
        {ids::IDS_OPEN_WITH_FAILURE, u"No application could open %s."},
        {ids::IDS_OPEN_FOLDER_FAILURE, u"The folder %s could not be opened."},
        {ids::IDS_ARCHIVE_FOLDER, u"Archive folder"},
        {ids::IDS_OTHER_FOLDER, u"Other folder..."},
        {ids::IDS_CHOOSE_FOLDER_TITLE, u"Extract to"},
        {ids::IDS_REPLACE_QUESTION, u"%s already exists. Replace it?"},
    };
}

}  // namespace shell::resources
