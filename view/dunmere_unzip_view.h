#pragma once

// The program's one view: a report list with one row per file of the open archive. It holds
// the whole state of the open archive and runs the open flow: empty the workspace, make one
// empty placeholder per file entry there, then list the workspace.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/unzip_archive.h"
#include "framework/image_list.h"
#include "framework/list_view.h"
#include "platform/bounded_string.h"
#include "view/extract_progress.h"
#include "view/open_progress.h"
#include "view/registry_location.h"
#include "view/view_dialogs.h"
#include "view/wait_cursor_hook.h"
#include "workspace/listing.h"

class CDunmereUnzipView : public framework::CListView, private workspace::ListingSink {
  public:
    // `dialogs` runs the dialogs of the commands and must outlive the view. Without it (null)
    // the commands that need a dialog do nothing. `passwords`, which must outlive the view too,
    // is where the archive asks for the password of an encrypted entry; without it such an
    // entry is refused.
    explicit CDunmereUnzipView(view::ViewDialogs* dialogs = nullptr,
                               archive::PasswordProvider* passwords = nullptr);
    ~CDunmereUnzipView() override;

    // Opens the archive named by m_szZipPath.
    void OpenArchive();
    // What the Open command does once a path has been chosen, for any caller that chose one
    // (the Open dialog, the command line): remembers it in both recent lists and opens it.
    void OpenChosenArchive(std::u16string_view path);

    // The state the commands and the driver look at.
    bool IsArchiveOpened() const { return m_bOpened != 0; }
    std::u16string_view GetZipPath() const { return platform::BoundedView(m_szZipPath); }
    std::u16string_view GetTempDir() const { return platform::BoundedView(m_szTempDir); }
    std::u16string_view GetRecentSlot(int slot) const;

    // The clock that the progress of long work reads (extract_progress.h); the steady clock
    // unless a caller that runs the program from a script sets its own.
    void SetProgressClock(view::ExtractProgress::Clock clock) {
        m_progressClock = std::move(clock);
    }

    bool PreCreateWindow(framework::CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw() override {}

  protected:
    void OnDblClk() override;
    void OnTapAndHold(framework::Point screen) override;
    void OnRightClick(framework::Point screen) override;
    void OnColumnClick(int column) override;
    void OnContextKey(int row, framework::Point screen) override;
    void OnSysKeyDown(unsigned virtualKey) override;
    void OnChar(unsigned character, unsigned repeatCount, unsigned flags) override;
    std::vector<std::string> OnBeginDrag() override;

  public:
    // The list's column widths into the registry, for the next run (the frame calls it as it
    // closes, while the list still exists).
    void SaveColumnWidths();

  private:
    // The widths the last run left, when there are any.
    void RestoreColumnWidths();

    // Message map, by concern.
    void MapOpenCommands();
    void MapRecentFileCommands();
    void MapArchiveCommands();
    void MapEnablementRules();

    // Open, Close and Exit.
    void OnFileOpen();
    void OnFileClose();
    void OnAppExit();
    // The frame's title names the archive while one is open.
    void ShowOpenArchiveInTitle();
    // An open the person stopped: no archive open, an empty list, no box.
    void EndCancelledOpen();

    // The view's recent slots over the registry.
    void LoadRecentFiles();
    bool IsRecentFile() const;
    void AddRecentFile();
    void OnRecentFile(framework::CommandId id);

    // Commands on the archive and its rows.
    void OnFileView();
    void OnFileExtract();
    void OnFileExtractAll();
    void OnFileComment();
    void OnFileProperty();
    void OnArchiveProperty();
    void OnFileAbout();
    void OnFileOpenWith();
    void OnArchiveTest();
    // Extracts the entry of the row named `name` over its placeholder in the workspace, under the
    // progress window titled `title`; the file's device path, or nothing after a failure (its
    // boxes shown) or a cancel (then `cancelled`, when given, is set).
    std::optional<std::u16string> ExtractIntoWorkspace(const std::u16string& name,
                                                       std::u16string_view title,
                                                       bool* cancelled = nullptr);
    // Remembers the workspace file at `path`, just extracted from the entry `name` asks for,
    // when that entry is encrypted: its plaintext must not outlive the archive being open.
    // True when it was.
    bool NotePlaintext(const std::u16string& path, const char* name);
    // Empties the workspace file at `path` back into its placeholder, if it holds plaintext.
    void EmptyPlaintext(const std::u16string& path);
    // Empties every workspace file that holds plaintext: whatever closes the archive or the
    // window does, before anything else.
    void EmptyPlaintexts();
    // The row menu for `row` (a row index) or, with none and an archive open, the archive menu,
    // its top left corner at the screen point.
    void ShowContextMenu(int row, framework::Point screen);
    // Runs the Property dialog in the mode m_bArchiveProperty holds, for `name` (null: none).
    void ShowProperty(const char16_t* name);

    // Enablement rules.
    void OnUpdateNeedsSelection(framework::CCmdUI* cmdUI);
    void OnUpdateNeedsArchive(framework::CCmdUI* cmdUI);
    void OnUpdateComment(framework::CCmdUI* cmdUI);

    // The workspace and the listing.
    void InitTempDir();
    void ClearDirectory(const char16_t* path, platform::KeptEmptyFiles* kept = nullptr);
    void RefreshList();
    // The same with the index of this open's walk of the archive (workspace::RefreshList).
    void RefreshList(std::optional<workspace::EntryRecordIndex> walked);
    int InsertRow(workspace::ListRow row, int n) override;

    // How the listing reaches the list control.
    int RowCount() override;
    void DeleteAllRows() override;
    void AttachRowImages() override;
    void SetColumnWidth(int column, int width) override;

    std::array<platform::WidePath, view::kRecentFileCount> m_szRecent{};
    platform::WidePath m_szZipPath{};
    std::int32_t m_bArchiveProperty = 0;
    std::int32_t m_bOpened = 0;
    archive::CUnzipArchive m_archive;
    framework::CImageList m_imageList;
    platform::WidePath m_szTempDir{};
    // The workspace files that hold the decrypted data of encrypted entries, by device path.
    std::vector<std::u16string> m_plaintexts;
    view::FrameworkWaitCursor m_waitCursor;
    view::ViewDialogs* m_dialogs = nullptr;
    view::ExtractProgress::Clock m_progressClock;
    // While an open lists its rows: its progress, and how many rows the walk found.
    view::OpenProgress* m_openProgress = nullptr;
    std::uint64_t m_openTotal = 0;
};
