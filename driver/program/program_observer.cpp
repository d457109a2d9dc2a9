/*
 * Each callback of the scripted modal host becomes output on the one transcript the observer was
 * given. Message boxes, dialogs and popup menus go through the shared line writers, while the
 * other events build their line here, keyword first. The observer holds nothing but the reference
 * to the transcript, which must outlive it, so lines appear in the order in which the host calls.
 */
#include "driver/program/program_observer.h"

#include "driver/core/message_box_lines.h"
#include "driver/core/script_arguments.h"
#include "driver/program/program_dialog_lines.h"
#include "framework/message_box.h"

namespace driver {

std::string ReplaceAnswerWord(framework::ReplaceAnswer answer) {
    switch (answer) {
        case framework::ReplaceAnswer::Replace:
            return "yes";
        case framework::ReplaceAnswer::ReplaceAll:
            return "all";
        case framework::ReplaceAnswer::Skip:
            return "no";
        // Leaves the switch for the return below, so a value outside the enumerators also reads as
        // "cancel".
        case framework::ReplaceAnswer::Cancel:
            break;
    }
    return "cancel";
}

// Inverts ReplaceAnswerWord by trying each answer through it, so the spellings exist in one place:
// "no" matches on the third pass and gives Skip. The comparison is exact, so "No" gives none. A
// new enumerator has to be added to this list as well.
std::optional<framework::ReplaceAnswer> ReplaceAnswerOfWord(std::string_view word) {
    for (const auto answer :
         {framework::ReplaceAnswer::Replace, framework::ReplaceAnswer::ReplaceAll,
          framework::ReplaceAnswer::Skip, framework::ReplaceAnswer::Cancel}) {
        if (ReplaceAnswerWord(answer) == word) {
            return answer;
        }
    }
    return std::nullopt;
}

void ProgramObserver::OnMessageBox(std::u16string_view text, std::u16string_view caption,
                                   unsigned type) {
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

void ProgramObserver::OnFolderDialog(std::u16string_view title,
                                     const std::optional<std::u16string>& chosen) {
    // An absent choice is written as the word "cancel", in the place where the path would stand.
    m_transcript.Line(
        {"folder-dialog", TranscriptText(title), chosen ? TranscriptText(*chosen) : "cancel"});
}

void ProgramObserver::OnReplace(std::u16string_view name, framework::ReplaceAnswer answer) {
    m_transcript.Line({"replace", TranscriptText(name), ReplaceAnswerWord(answer)});
}

void ProgramObserver::OnOpenUrl(std::string_view url) {
    m_transcript.Line({"open-url", std::string(url)});
}

void ProgramObserver::OnMenuAnswerUnmatched(const std::u16string& wanted) {
    m_transcript.Error("the menu has no enabled item \"" + TranscriptText(wanted) + "\"");
}

}  // namespace driver
