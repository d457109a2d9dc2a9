/*
 * Gathers the separately built strings, menus, accelerators, dialogs, bitmaps and icons into one
 * module, built once and then shared by reference with every caller.
 */
#include "shell/resources/program_resources.h"

#include "shell/resources/resource_parts.h"
#include "view/resource_ids.h"

namespace shell {

namespace {

framework::ResourceModule BuildResources() {
    namespace r = resources;
    framework::ResourceModule module;
    module.strings = r::StringTable();
    // Each kind of resource has its own table, so IDR_MAINFRAME can key the menu, the accelerators
    // and the icon at once without a clash.
    module.menus = {
        {ids::IDR_MAINFRAME, r::MainMenu()},
        {ids::IDR_ROW_MENU, r::RowMenu()},
        {ids::IDR_ARCHIVE_MENU, r::ArchiveMenu()},
    };
    module.accelerators = {{ids::IDR_MAINFRAME, r::MainAccelerators()}};
    module.dialogs = {
        {ids::IDD_ABOUTBOX, r::AboutDialog()},     {ids::IDD_EXTRACT_TO, r::ExtractToDialog()},
        {ids::IDD_PROPERTY, r::PropertyDialog()},  {ids::IDD_COMMENT, r::CommentDialog()},
        {ids::IDD_VIEW_FILE, r::ViewFileDialog()}, {ids::IDD_PASSWORD, r::PasswordDialog()},
    };
    module.bitmaps = {
        {ids::IDB_COMMAND_BAR, r::CommandBarStrip()},
        {ids::IDB_ROW_IMAGE, r::RowImage()},
    };
    module.icons = {{ids::IDR_MAINFRAME, r::AppIcon()}};
    return module;
}

}  // namespace

const framework::ResourceModule& ProgramResources() {
    // A function-local static is built by the first call, even when several threads arrive
    // together.
    static const framework::ResourceModule module = BuildResources();
    return module;
}

}  // namespace shell
