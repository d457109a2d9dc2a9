// The "dump" lines: what the window shows, printed one line per item.

#include <string>

#include "driver/core/script_arguments.h"
#include "driver/program/program_lines.h"
#include "framework/command_bar.h"
#include "framework/menu.h"
#include "framework/recent_file_list.h"
#include "platform/file_search.h"
#include "platform/program_path.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/main_frame.h"
#include "view/dunmere_unzip_view.h"
#include "view/registry_location.h"
#include "workspace/list_columns.h"
#include "workspace/listing_totals.h"
#include "workspace/temp_dir.h"

namespace driver {

namespace {

const char* EnabledText(bool enabled) {
    return enabled ? "enabled" : "disabled";
}

// One field per column of the list's table, in its order.
void DumpList(Transcript& transcript, const framework::CListCtrl& list) {
    const int count = list.GetItemCount();
    // The number of fields comes from the column table, not from the control, so rows have the
    // same number of fields whatever columns the control reports. DumpColumns asks the control
    // instead.
    const auto columns = static_cast<int>(workspace::ListColumns().size());
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> fields{"row"};
        for (int column = 0; column < columns; ++column) {
            fields.push_back(TranscriptText(list.GetItemText(row, column)));
        }
        transcript.Line(fields);
    }
    // Written even for an empty list, as "rows" and 0, so an empty list still leaves a line in the
    // transcript.
    transcript.Line({"rows", std::to_string(count)});
}

// The file count and the two totals are globals, not values of this view, so they show what was
// last stored there, whether or not "opened" is 1.
void DumpState(Transcript& transcript, const CDunmereUnzipView& view) {
    transcript.Line({"state", std::string("opened=") + (view.IsArchiveOpened() ? "1" : "0"),
                     "files=" + std::to_string(g_nFileCount),
                     "packed=" + std::to_string(g_nTotalPacked),
                     "unpacked=" + std::to_string(g_nTotalUnpacked),
                     "zip=" + TranscriptText(view.GetZipPath())});
}

// The File menu as it shows once the framework has updated it; separators are left out.
void DumpFileMenu(Transcript& transcript, CMainFrame& frame) {
    framework::CMenu* bar = frame.GetMenu();
    // The File menu is taken by position, as the first submenu of the bar. Without a bar or a
    // first submenu the dump prints nothing and still succeeds.
    framework::CMenu* file = bar != nullptr ? bar->GetSubMenu(0) : nullptr;
    if (file == nullptr) {
        return;
    }
    // Has to come before the loop, since the update can change the items as well as their texts
    // and grayed flags.
    frame.OnInitMenuPopup(file);
    for (int i = 0; i < file->GetMenuItemCount(); ++i) {
        const auto position = static_cast<unsigned>(i);
        const unsigned state = file->GetMenuState(position, framework::MF_BYPOSITION);
        // Entries that open a submenu are skipped along with separators, because they carry no
        // command ID to print.
        if ((state & (framework::MF_SEPARATOR | framework::MF_POPUP)) != 0) {
            continue;
        }
        transcript.Line({"item",
                         TranscriptText(file->GetMenuString(position, framework::MF_BYPOSITION)),
                         std::to_string(file->GetMenuItemID(i)),
                         EnabledText((state & framework::MF_GRAYED) == 0)});
    }
}

// Each command-bar item: the menu button by its title, the others by their kind.
void DumpToolbar(Transcript& transcript, CMainFrame& frame) {
    using Kind = framework::CCommandBar::ItemKind;
    // Has to run before Items is read, so that the enabled flags printed match the window's
    // present state.
    frame.RefreshCommandBar();
    for (const auto& item : frame.GetCommandBar()->Items()) {
        std::string text;
        switch (item.kind) {
            case Kind::Menu:
                text = TranscriptText(item.text);
                break;
            case Kind::Button:
                text = "button";
                break;
            case Kind::Separator:
                text = "separator";
                break;
            case Kind::Close:
                text = "close";
                break;
            case Kind::Help:
                text = "help";
                break;
            case Kind::Ok:
                text = "ok";
                break;
        }
        // Every item gives six fields. The fixed word "tip" marks the tooltip after it, which may
        // be empty, and the text of a button is just "button", so the ID tells buttons apart.
        transcript.Line({"item", text, std::to_string(item.id), EnabledText(item.enabled), "tip",
                         TranscriptText(item.tooltip)});
    }
}

void DumpColumns(Transcript& transcript, const framework::CListCtrl& list) {
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        transcript.Line({"column", std::to_string(column),
                         TranscriptText(list.GetColumnHeading(column)),
                         std::to_string(list.GetColumnWidth(column))});
    }
}

void DumpSelection(Transcript& transcript, const framework::CListCtrl& list) {
    // Starting at -1 includes row 0 in the search, and each later call continues after the row
    // just found. With rows 1 and 3 selected, row becomes 1, then 3, then negative, which ends the
    // loop. No selection prints nothing.
    for (int row = list.GetNextItem(-1, framework::LVNI_SELECTED); row >= 0;
         row = list.GetNextItem(row, framework::LVNI_SELECTED)) {
        transcript.Line({"selected", TranscriptText(list.GetItemText(row, 0))});
    }
}

// The files of the folder `devicePath`, each with its size.
void DumpFiles(Transcript& transcript, std::u16string_view devicePath) {
    std::u16string pattern(devicePath);
    // The folder becomes a search pattern: "\Docs" turns into "\Docs\*.*". Subfolders that it
    // matches are skipped below and not descended into.
    pattern += u"\\*.*";
    for (const platform::FindData& entry : platform::FindAll(pattern)) {
        if ((entry.dwFileAttributes & platform::kAttrDirectory) != 0) {
            continue;
        }
        transcript.Line({"file", TranscriptText(platform::BoundedView(entry.cFileName)),
                         std::to_string(entry.fileSize)});
    }
}

// The workspace's files, from the program's own path, so it works with or without a window.
void DumpWorkspace(Transcript& transcript) {
    // When no folder can be worked out from the program's path, nothing is printed and the dump
    // line still succeeds.
    if (const auto tempDir = workspace::ComputeTempDir(platform::ProgramPath())) {
        DumpFiles(transcript, platform::BoundedView(*tempDir));
    }
}

void DumpRecent(Transcript& transcript, const CDunmereUnzipView& view,
                const CDunmereUnzipApp& app) {
    // Every slot is printed, empty ones included, so the number of "slot" lines is fixed. The
    // "mru" lines below come from the application's own list and stop at its first empty entry; a
    // missing list gives none.
    for (int slot = 0; slot < view::kRecentFileCount; ++slot) {
        transcript.Line({"slot", std::to_string(slot), TranscriptText(view.GetRecentSlot(slot))});
    }
    const framework::CRecentFileList* list = app.GetRecentFileList();
    for (int i = 0; list != nullptr && i < list->GetSize() && !(*list)[i].empty(); ++i) {
        transcript.Line({"mru", std::to_string(i), TranscriptText((*list)[i])});
    }
}

}  // namespace

CommandResult RunDumpLine(ProgramState& state, Transcript& transcript, const ScriptLine& line) {
    constexpr std::string_view kUsage =
        "list|state|file-menu|toolbar|columns|selection|workspace|recent|title|folder PATH";
    // A folder's files: the path runs to the end of the line.
    if (constexpr std::string_view kFolder = "folder "; line.argument &&
                                                        line.argument->starts_with(kFolder) &&
                                                        line.argument->size() > kFolder.size()) {
        // For "folder \My Docs" the prefix takes 7 characters and "\My Docs" is left, space
        // included. The bare word "folder" does not get here and ends as a bad line below.
        DumpFiles(transcript, DevicePathArgument(line.argument->substr(kFolder.size())));
        return CommandResult::Ok();
    }
    std::string error;
    const auto words = LineWords(line, 1, kUsage, error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const std::string_view what = (*words)[0];
    // Has to stay ahead of the window check, or the line would fail before the start and after the
    // window has closed.
    if (what == "workspace") {
        DumpWorkspace(transcript);
        return CommandResult::Ok();
    }
    // Checked before the window, so a misspelt word is a bad line even when no window is open. The
    // chain below relies on it: its last branch takes whatever is left as "recent", so a word
    // added here without a branch of its own would print the recent files.
    const bool known = what == "list" || what == "state" || what == "file-menu" ||
                       what == "toolbar" || what == "columns" || what == "selection" ||
                       what == "recent" || what == "title";
    if (!known) {
        return CommandResult::BadLine("expected: dump " + std::string(kUsage));
    }
    CMainFrame* frame = state.Frame();
    CDunmereUnzipView* view = state.View();
    if (frame == nullptr || view == nullptr) {
        return NoWindow(line);
    }
    if (what == "list") {
        DumpList(transcript, view->GetListCtrl());
    } else if (what == "state") {
        DumpState(transcript, *view);
    } else if (what == "file-menu") {
        DumpFileMenu(transcript, *frame);
    } else if (what == "toolbar") {
        DumpToolbar(transcript, *frame);
    } else if (what == "columns") {
        DumpColumns(transcript, view->GetListCtrl());
    } else if (what == "selection") {
        DumpSelection(transcript, view->GetListCtrl());
    } else if (what == "title") {
        transcript.Line({"title", TranscriptText(frame->GetWindowText())});
    } else {
        // Only "recent" can arrive here. The dereference relies on the application existing
        // whenever its frame and view do.
        DumpRecent(transcript, *view, *state.App());
    }
    return CommandResult::Ok();
}

}  // namespace driver
