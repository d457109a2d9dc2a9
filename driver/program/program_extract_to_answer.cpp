/*
 * Parses the script's argument into an answer that the modal host applies later to an Extract-to
 * dialog. Parsing checks only the shape of the argument; whether the dialog offers the named items
 * is found out when the stored callback runs, and is then reported through the transcript.
 */
#include "driver/program/program_extract_to_answer.h"

#include "driver/core/script_arguments.h"
#include "framework/command_ids.h"
#include "view/resource_ids.h"

namespace driver {

namespace {

constexpr std::string_view kSeparator = " / ";

}  // namespace

std::optional<framework::testing::ScriptedModalHost::DialogAnswer> ParseExtractToAnswer(
    std::string_view argument, Transcript& transcript, std::string& error) {
    if (argument == "cancel") {
        return framework::testing::ScriptedModalHost::DialogAnswer{{}, false, ids::IDD_EXTRACT_TO};
    }
    // Location names hold no slash (card names cannot), so the first separator splits.
    const std::size_t split = argument.find(kSeparator);
    // A separator at position 0 means an empty location, which is refused, while an empty folder
    // is accepted.
    if (split == std::string_view::npos || split == 0) {
        error = "usage: answer extract-to LOCATION / FOLDER, or answer extract-to cancel";
        return std::nullopt;
    }
    const std::u16string location = WideText(argument.substr(0, split));
    // For "Card / Docs" the separator is found at 4 and is 3 long, so the folder starts at 7.
    const std::u16string folder = WideText(argument.substr(split + kSeparator.size()));
    // The names are captured by value, but the transcript by reference, so it must outlive the
    // answer.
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

}  // namespace driver
