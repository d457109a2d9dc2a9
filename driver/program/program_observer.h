#pragma once

// Prints the program's modal interactions as transcript lines while the scripted host answers
// them: message boxes, the file-open dialog, dialogs, popup menus and progress windows.

#include "driver/core/transcript.h"
#include "framework/testing/scripted_modal_host.h"

namespace driver {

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
    // An error line: the script's answer names no enabled item of the menu.
    void OnMenuAnswerUnmatched(const std::u16string& wanted) override;

  private:
    Transcript& m_transcript;
};

}  // namespace driver
