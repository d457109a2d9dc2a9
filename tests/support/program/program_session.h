#pragma once

// One run of the program for a UI test: its own registry folder, My Documents, storage cards
// and workspace (under one temporary folder), the scripted modal host, and the application
// started as a person would start it. Nothing of the user's settings is read or written, and no
// storage card of the host is seen.
//
// The settings name that folder in the environment once, before main runs: a test must not
// change the environment while Qt's threads read it. So one session at a time per process: each
// empties the folder when it starts and when it ends. The storage cards are named there too, each
// a folder of the session; a card is present while its folder exists, so a test inserts and
// removes cards by making and removing folders.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/message_box.h"
#include "framework/modal_host.h"
#include "framework/testing/scripted_modal_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

class CDunmereUnzipApp;
class CDunmereUnzipView;
class CMainFrame;

namespace test_support {

// A row of the list as shown: "NAME TIME SIZE" with single spaces.
using RowText = std::string;

class ProgramSession {
  public:
    // Empties the process's session folder and points the program's own path into it. The
    // workspace folder exists unless `makeWorkspace` is false.
    explicit ProgramSession(bool makeWorkspace = true);
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // Makes the application and runs its start with `arguments` as the command line.
    bool Start(std::vector<std::u16string> arguments = {});
    // What the end of the message loop does once the main window is gone: the application's
    // end processing (the recent-file list is written back). The window must be gone.
    int Finish();
    // Closes what is still open and ends the application, as a restart would need.
    void Shutdown();

    CDunmereUnzipApp& App() { return *m_app; }
    CMainFrame* Frame() const;
    CDunmereUnzipView* View() const;
    bool HasWindow() const { return Frame() != nullptr; }

    framework::testing::ScriptedModalHost& Host() { return m_host; }

    // Sends `id` as the menu or the command bar would; false when its state is disabled (and
    // then nothing is sent).
    bool Command(framework::CommandId id);
    bool IsEnabled(framework::CommandId id);
    // Queues the Open dialog's answer and sends Open.
    void OpenThroughDialog(const std::u16string& devicePath);

    // The storage cards the settings name; none is present until a test inserts it.
    static constexpr std::array<std::string_view, 2> kCardNames = {"Storage Card", "SD"};
    // Makes card `name` (one of kCardNames) present and returns its host folder; RemoveCard
    // takes it out again with everything on it.
    std::filesystem::path InsertCard(std::string_view name) const;
    void RemoveCard(std::string_view name) const;

    // Archives and folders of the test.
    std::filesystem::path WriteArchive(std::string_view fileName,
                                       const test_support::ZipArchive& archive);
    std::u16string DevicePath(const std::filesystem::path& hostPath) const;
    // The session folder; "documents" in it is \My Documents.
    const std::filesystem::path& Root() const;
    // The host folder of the workspace, which the program's "Temp" leads to.
    std::filesystem::path Workspace() const { return Root() / "cache" / "dunmere-unzip" / "Temp"; }
    std::filesystem::path RegistryDir() const { return Root() / "registry"; }
    // The names in the workspace, sorted.
    std::vector<std::string> WorkspaceFiles() const;

    // The list's rows in display order, and the message boxes shown so far as
    // "CAPTION|TEXT|ICON" (ICON the MB_ icon bits in hex).
    std::vector<RowText> Rows() const;
    std::vector<std::string> MessageBoxes() const;
    // The File menu as it shows: "TEXT ID" per item, "TEXT ID (grayed)" when grayed.
    std::vector<std::string> FileMenu();

  private:
    void EmptyRoot() const;
    std::filesystem::path CardFolder(std::string_view name) const;

    framework::testing::ScriptedModalHost m_host;
    framework::ScopedModalHost m_hostInstalled;
    framework::PlatformMessageBoxRoute m_messageBoxRoute;
    std::unique_ptr<CDunmereUnzipApp> m_app;
};

// The framework's recent-file value `name` as the registry holds it now, or "(no key)" or
// "(no value)".
std::u16string StoredRecent(const char16_t* name);

// UTF-8 forms for comparisons that read well in a failure.
std::string Utf8(std::u16string_view text);

}  // namespace test_support
