// The message map of the commands on the open archive and its rows, and About. The commands
// themselves are in view_commands.cpp, the list's gestures that lead to them in view_menus.cpp.

#include "framework/command_ids.h"
#include "framework/frame_wnd.h"
#include "view/dunmere_unzip_view.h"
#include "view/resource_ids.h"

void CDunmereUnzipView::MapArchiveCommands() {
    framework::CommandMap& map = MessageMap();
    map.OnCommand(ids::ID_FILE_VIEW, [this] { OnFileView(); });
    map.OnCommand(ids::ID_FILE_EXTRACT, [this] { OnFileExtract(); });
    map.OnCommand(ids::ID_FILE_EXTRACT_ALL, [this] { OnFileExtractAll(); });
    map.OnCommand(ids::ID_FILE_COMMENT, [this] { OnFileComment(); });
    map.OnCommand(ids::ID_FILE_PROPERTY, [this] { OnFileProperty(); });
    map.OnCommand(ids::ID_ARCHIVE_PROPERTY, [this] { OnArchiveProperty(); });
    map.OnCommand(ids::ID_FILE_ABOUT, [this] { OnFileAbout(); });
    map.OnCommand(ids::ID_FILE_OPEN_WITH, [this] { OnFileOpenWith(); });
    map.OnCommand(ids::ID_ARCHIVE_TEST, [this] { OnArchiveTest(); });
}

void CDunmereUnzipView::OnFileAbout() {
    // The About box belongs to the application: the File menu's item runs the same operation
    // as the application's own About command.
    framework::CFrameWnd* frame = GetParentFrame();
    if (frame != nullptr) {
        frame->SendCommand(framework::ID_APP_ABOUT);
    }
}
