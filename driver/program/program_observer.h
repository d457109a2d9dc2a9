#pragma once

// Prints the program's modal interactions as transcript lines while the scripted host answers
// them: message boxes, the file-open dialog, dialogs, popup menus and progress windows.

#include <optional>
#include <string>
#include <string_view>

#include "driver/core/transcript.h"
#include "framework/testing/scripted_modal_host.h"

namespace driver {

// The words of a script for the answers of the question whether to replace a file: yes, all,
// no, cancel.
std::string ReplaceAnswerWord(framework::ReplaceAnswer answer);
std::optional<framework::ReplaceAnswer> ReplaceAnswerOfWord(std::string_view word);

class ProgramObserver final : public framework::testing::ScriptedModalHost::Observer {
  public:
    explicit ProgramObserver(Transcript& transcript) : m_transcript(transcript) {}

    void OnMessageBox(std::u16string_view text, std::u16string_view caption,
                      unsigned type) override;
    void OnFileDialog(const framework::FileDialogRequest& request) override;
    void OnDialogInitialised(const framework::CDialog& dialog) override;
    void OnDialogClosed(const framework::CDialog& dialog, int result) override;
    void OnPopupMenu(const std::vector<std::u16string>& items,
                     const std::optional<std::u16string>& choice) override;
    // "progress TITLE".
    void OnProgressWindow(std::u16string_view title) override;
    // "folder-dialog TITLE CHOSEN" (CHOSEN the device path, or "cancel").
    void OnFolderDialog(std::u16string_view title,
                        const std::optional<std::u16string>& chosen) override;
    // "replace NAME ANSWER" (yes, all, no or cancel).
    void OnReplace(std::u16string_view name, framework::ReplaceAnswer answer) override;
    // "open-url URL".
    void OnOpenUrl(std::string_view url) override;
    // An error line: the script's answer names no enabled item of the menu.
    void OnMenuAnswerUnmatched(const std::u16string& wanted) override;

  private:
    Transcript& m_transcript;
};

}  // namespace driver
