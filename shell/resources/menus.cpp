/*
 * Builds the File menu, the row menu and the empty-space menu, each call returning a new value
 * with one popup that holds the commands. An entry is tied to its action only by its command id,
 * so one id may stand in two menus under different labels.
 */
#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell::resources {

using Item = framework::MenuItemResource;

// Extract, Extract all and View have no entry here; the command bar's buttons carry those ids.
framework::MenuResource MainMenu() {
    return {{Item::Popup(
        u"File", {
                     Item::Command(framework::ID_FILE_OPEN, u"Open..."),
                     Item::Command(framework::ID_FILE_CLOSE, u"Close"),
                     Item::Separator(),
                     // What the list's menus offer, reachable when the rows
                     // leave no empty part to hold.
                     Item::Command(ids::ID_FILE_OPEN_WITH, u"Open with default application"),
                     Item::Command(ids::ID_ARCHIVE_TEST, u"Test"),
                     Item::Command(ids::ID_FILE_COMMENT, u"Comment..."),
                     Item::Command(ids::ID_ARCHIVE_PROPERTY, u"Property..."),
                     Item::Separator(),
                     // Replaced by the recent archives once there are any.
                     Item::Command(framework::ID_FILE_MRU_FILE1, u"Recent files",
                                   /*grayed=*/true),
                     Item::Separator(),
                     Item::Command(ids::ID_FILE_ABOUT, u"About..."),
                     Item::Command(framework::ID_APP_EXIT, u"Exit"),
                 })}};
}

// Property sends ID_FILE_PROPERTY here, while the other two menus send ID_ARCHIVE_PROPERTY under
// the same label, so the ids must not be swapped. Open is the File menu's ID_FILE_OPEN_WITH under
// a shorter label.
framework::MenuResource RowMenu() {
    return {{Item::Popup(u"Row", {
                                     Item::Command(ids::ID_FILE_EXTRACT, u"Extract..."),
                                     Item::Command(ids::ID_FILE_VIEW, u"View..."),
                                     Item::Command(ids::ID_FILE_PROPERTY, u"Property..."),
                                     Item::Command(ids::ID_FILE_OPEN_WITH, u"Open"),
                                 })}};
}

// Comment, Property and Test share their ids with the File menu, so a change to one of these
// belongs in both places.
framework::MenuResource ArchiveMenu() {
    return {{Item::Popup(u"Archive", {
                                         Item::Command(ids::ID_FILE_EXTRACT_ALL, u"Extract all..."),
                                         Item::Command(ids::ID_FILE_COMMENT, u"Comment..."),
                                         Item::Command(ids::ID_ARCHIVE_PROPERTY, u"Property..."),
                                         Item::Command(ids::ID_ARCHIVE_TEST, u"Test"),
                                     })}};
}

}  // namespace shell::resources
