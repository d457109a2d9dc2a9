/*
 * Receives the scripted host's callbacks and turns each into transcript output. ProgramState
 * registers the observer with its host on construction. Dialogs, menus and message boxes go to
 * shared line writers, while the file dialog, progress window and unmatched answer are written
 * here. Nothing is returned to the host, so these methods report an interaction without deciding
 * its answer.
 */
#include "driver/program/program_observer.h"

#include "driver/core/message_box_lines.h"
#include "driver/core/script_arguments.h"
#include "driver/program/program_dialog_lines.h"
#include "framework/message_box.h"

namespace driver {

void ProgramObserver::OnMessageBox(std::u16string_view text, std::u16string_view caption,
                                   unsigned type) {
    // The callback receives the text first, but the writer takes the caption first.
    WriteMessageBoxLine(m_transcript, caption, text, framework::MessageIconOf(type));
}

void ProgramObserver::OnFileDialog(const framework::FileDialogRequest& request) {
    m_transcript.Line({"open-dialog", TranscriptText(request.filter)});
}

void ProgramObserver::OnDialogInitialised(const framework::CDialog& dialog) {
    WriteDialogLines(m_transcript, dialog);
}

void ProgramObserver::OnDialogClosed(const framework::CDialog& dialog, int result) {
    WriteDialogClosedLine(m_transcript, dialog, result);
}

void ProgramObserver::OnPopupMenu(const std::vector<std::u16string>& items,
                                  const std::optional<std::u16string>& choice) {
    WriteMenuLine(m_transcript, items, choice);
}

void ProgramObserver::OnProgressWindow(std::u16string_view title) {
    m_transcript.Line({"progress", TranscriptText(title)});
}

void ProgramObserver::OnMenuAnswerUnmatched(const std::u16string& wanted) {
    m_transcript.Error("the menu has no enabled item \"" + TranscriptText(wanted) + "\"");
}

}  // namespace driver
