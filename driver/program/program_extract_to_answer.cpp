/*
 * Turns the text of an "answer extract-to" line into an action that is run on the Extract-to
 * dialog when it opens. Parsing happens at once, while the choices in the dialog's controls are
 * made later, inside the returned lambda. What the dialog does not offer is therefore found only
 * then: the lambda writes an error line and cancels the dialog. The lambdas own their strings and
 * flags but refer to the transcript, which has to outlive them.
 */
#include "driver/program/program_extract_to_answer.h"

#include "driver/core/script_arguments.h"
#include "framework/command_ids.h"
#include "view/resource_ids.h"

namespace driver {

namespace {

constexpr std::string_view kSeparator = " / ";
// The leading space belongs to the word, so a folder name that merely ends in "keep-folders" is
// not cut.
constexpr std::string_view kKeepFolders = " keep-folders";
constexpr std::string_view kOpenFolder = " open-folder";

// Takes `word` off the end of `argument` when it ends with it.
bool TakeLastWord(std::string_view& argument, std::string_view word) {
    if (!argument.ends_with(word)) {
        return false;
    }
    argument.remove_suffix(word.size());
    return true;
}

// Ticks the check box `id` of the dialog, or cancels it with an error line.
bool Tick(framework::CDialog& dialog, int id, std::string_view text, Transcript& transcript) {
    if (dialog.SetCheckBox(id, true)) {
        return true;
    }
    transcript.Error("the Extract-to dialog has no \"" + std::string(text) + "\"");
    dialog.EndDialog(framework::IDCANCEL);
    return false;
}

// Picks the last Location item: "Other folder...", whatever the cards before it.
bool ChooseLastLocation(framework::CDialog& dialog) {
    for (const framework::DialogField& field : dialog.DescribeFields()) {
        if (field.id == ids::IDC_LOCATION && !field.items.empty()) {
            // Items count from 0, so with three locations this picks index 2. A dialog without the
            // combo box, or with an empty one, gives false.
            return dialog.ChooseComboItem(ids::IDC_LOCATION,
                                          static_cast<int>(field.items.size()) - 1);
        }
    }
    return false;
}

}  // namespace

std::optional<framework::testing::ScriptedModalHost::DialogAnswer> ParseExtractToAnswer(
    std::string_view argument, Transcript& transcript, std::string& error) {
    if (argument == "cancel") {
        // There is no action to run here; the false flag, where the other answers pass true, makes
        // this the cancelling one.
        return framework::testing::ScriptedModalHost::DialogAnswer{{}, false, ids::IDD_EXTRACT_TO};
    }
    // Location names hold no slash (card names cannot), so the first separator splits.
    const std::size_t split = argument.find(kSeparator);
    // A separator at position 0 would mean an empty location, which is refused. An empty folder is
    // allowed and leaves the dialog's folder choice untouched.
    if (split == std::string_view::npos || split == 0) {
        error = "usage: answer extract-to LOCATION / FOLDER, or answer extract-to cancel";
        return std::nullopt;
    }
    const std::u16string location = WideText(argument.substr(0, split));
    // For "Card / Docs" split is 4 and the folder starts at 7. A later separator stays in the
    // folder: "A / B / C" gives "A" and "B / C".
    const std::u16string folder = WideText(argument.substr(split + kSeparator.size()));
    auto act = [location, folder, &transcript](framework::CDialog& dialog) {
        if (!dialog.ChooseComboItem(ids::IDC_LOCATION, location)) {
            transcript.Error("the Extract-to dialog offers no location \"" +
                             TranscriptText(location) + "\"");
            dialog.EndDialog(framework::IDCANCEL);
            return;
        }
        if (!folder.empty() && !dialog.ChooseComboItem(ids::IDC_FOLDER, folder)) {
            transcript.Error("the Extract-to dialog offers no folder \"" + TranscriptText(folder) +
                             "\"");
            dialog.EndDialog(framework::IDCANCEL);
        }
    };
    return framework::testing::ScriptedModalHost::DialogAnswer{std::move(act), true,
                                                               ids::IDD_EXTRACT_TO};
}

framework::testing::ScriptedModalHost::DialogAnswer QueueOtherFolderAnswer(
    framework::testing::ScriptedModalHost& host, std::string_view argument,
    Transcript& transcript) {
    // The words come off the end in this order, so a line with both has to read "PATH keep-folders
    // open-folder". The other way round, "open-folder" would stay part of the path.
    const bool openFolder = TakeLastWord(argument, kOpenFolder);
    const bool keepFolders = TakeLastWord(argument, kKeepFolders);
    // Queued now, so that it is waiting when the action below picks the last location. The option
    // words are already gone, so "cancel keep-folders" still counts as cancel.
    host.QueueFolderAnswer(argument == "cancel"
                               ? std::nullopt
                               : std::optional<std::u16string>(DevicePathArgument(argument)));
    auto act = [keepFolders, openFolder, &transcript](framework::CDialog& dialog) {
        if (!ChooseLastLocation(dialog)) {
            transcript.Error("the Extract-to dialog offers no \"Other folder...\"");
            dialog.EndDialog(framework::IDCANCEL);
            return;
        }
        // A failed Tick has already ended the dialog, so nothing more may be done to it. The
        // second Tick is the last step and its result is not needed.
        if (keepFolders && !Tick(dialog, ids::IDC_KEEP_FOLDERS, "Keep folders", transcript)) {
            return;
        }
        if (openFolder) {
            Tick(dialog, ids::IDC_OPEN_FOLDER, "Open the folder when done", transcript);
        }
    };
    return {std::move(act), true, ids::IDD_EXTRACT_TO};
}

}  // namespace driver
