#pragma once

// The dialogs the view's commands run, as the view sees them. The dialog classes belong to the
// shell, which sits above the view; the shell hands the view an implementation of this
// interface when it makes the view, so the view never depends on the shell.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/progress_window.h"

namespace view {

// What the Extract-to dialog answered: its result (IDOK when a destination was chosen) and the
// destination it composed, empty unless the result is IDOK.
struct ExtractDestination {
    int result = 0;
    std::u16string destination;
    // Each entry goes under its stored folders inside the destination (else flat).
    bool keepFolders = false;
    // The destination is handed to the desktop once the extraction has succeeded.
    bool openFolderWhenDone = false;
};

class ViewDialogs {
  public:
    virtual ~ViewDialogs() = default;

    // Runs the View-file dialog over the workspace file `filePath` (a wide path). `progress` is
    // the window of the file's extraction when one showed: it stays up until the dialog has shown
    // its first screen of text, and goes then, or when the dialog cannot show at all.
    virtual void ViewFile(const char16_t* filePath,
                          std::unique_ptr<framework::ProgressWindow> progress) = 0;
    // Runs the Extract-to dialog for the archive at `archivePath` (its folder is offered).
    virtual ExtractDestination ChooseExtractDestination(const char16_t* archivePath) = 0;
    // Runs the Comment dialog for the archive at `archivePath`.
    virtual void ShowComment(const char16_t* archivePath) = 0;
    // Runs the Property dialog: archive mode when `mode` is non-zero, else entry mode for
    // `entryName` (null: no name).
    virtual void ShowProperty(std::int32_t mode, const char16_t* archivePath,
                              const char16_t* entryName) = 0;

  protected:
    ViewDialogs() = default;
    ViewDialogs(const ViewDialogs&) = default;
    ViewDialogs& operator=(const ViewDialogs&) = default;
};

}  // namespace view
