#pragma once

// Every modal interaction of the program passes through one modal host: message boxes, the
// file-open dialog, dialog runs and popup-menu choices. The program installs the host that shows
// real windows; the test driver and the UI tests install one that answers from a script. Nothing
// else needs to know which one runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/command_ids.h"
#include "framework/geometry.h"
#include "framework/progress_window.h"

namespace framework {

class CDialog;
class CMenu;

// The answers of the question whether an existing file is to be replaced.
enum class ReplaceAnswer { Replace, ReplaceAll, Skip, Cancel };

// What the file dialog is asked for.
struct FileDialogRequest {
    bool openFileDialog = true;
    std::u16string defaultExtension;
    std::u16string fileName;
    unsigned flags = 0;
    // "Description|pattern|Description|pattern||", as the program states it.
    std::u16string filter;
};

class ModalHost {
  public:
    virtual ~ModalHost() = default;

    // Shows a message box; `type` holds the MB_ button and icon flags. Returns the button
    // pressed (IDOK, IDCANCEL, ...).
    virtual int MessageBox(std::u16string_view text, std::u16string_view caption,
                           unsigned type) = 0;

    // Runs the file dialog; the chosen file's device path, or nothing when it was cancelled.
    virtual std::optional<std::u16string> RunFileDialog(const FileDialogRequest& request) = 0;

    // Runs `dialog`, whose controls already exist: its initialisation, then the user's part,
    // until EndDialog. Returns the result EndDialog was given.
    virtual int RunDialog(CDialog& dialog) = 0;

    // Shows `popup` at `screen` and returns the chosen command, 0 when the popup closed with no
    // choice.
    virtual CommandId TrackPopupMenu(const CMenu& popup, Point screen, unsigned flags) = 0;

    // Shows the window of long work titled `title`, modal for as long as it lives. Base: no
    // window (null), and the work goes on without one.
    virtual std::unique_ptr<ProgressWindow> ShowProgressWindow(std::u16string_view title);

    // Runs the desktop's folder chooser, which can make a new folder, starting in `start` (a
    // device path; empty: the documents folder); the chosen folder's device path, or nothing
    // when it was cancelled. Base: cancelled.
    virtual std::optional<std::u16string> ChooseFolder(std::u16string_view title,
                                                       std::u16string_view start);

    // Asks whether the existing file `name` is to be replaced, with the text `text`, the buttons
    // Replace, Replace all, Skip and Cancel. Base: Cancel, so that nothing is replaced unasked.
    virtual ReplaceAnswer AskReplace(std::u16string_view name, std::u16string_view text);

    // Hands `url` (a file URL) to the desktop: a file to its default application, a folder to
    // the file manager. False when nothing took it. Base: nothing does.
    virtual bool OpenUrl(std::string_view url);
};

// Installs `host` (null: the host that shows real windows) and returns the one it replaces.
ModalHost* SetModalHost(ModalHost* host);
// The installed host, as the program reaches it: every interaction through it counts as open
// from its call to its return.
ModalHost& CurrentModalHost();

// True while a modal interaction is open (from CurrentModalHost()), nested ones included.
bool IsModalOpen();
// Runs `action` when no modal interaction is open: at once when none is, else once the last one
// has returned and its caller has finished, from the event loop. A request that arrives while a
// box or dialog waits (the low-memory request, a close) is held this way, so that the handler
// that opened the modal never goes on with a destroyed view.
void WhenNoModalIsOpen(std::function<void()> action);

// Installs a host for the lifetime of the guard and puts the previous one back afterwards.
class ScopedModalHost {
  public:
    explicit ScopedModalHost(ModalHost& host) : m_previous(SetModalHost(&host)) {}
    ~ScopedModalHost() { SetModalHost(m_previous); }
    ScopedModalHost(const ScopedModalHost&) = delete;
    ScopedModalHost& operator=(const ScopedModalHost&) = delete;

  private:
    ModalHost* m_previous;
};

}  // namespace framework
