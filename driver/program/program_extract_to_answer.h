#pragma once

// The answer of "answer extract-to LOCATION / FOLDER" and "answer extract-to cancel": pick the
// Location item (its change handler runs), then the Folder item (an empty FOLDER keeps the first
// one), then OK. The answer is kept for the next Extract-to dialog, whatever dialogs come first.

#include <optional>
#include <string>
#include <string_view>

#include "driver/core/transcript.h"
#include "framework/testing/scripted_modal_host.h"

namespace driver {

// None, with `error` saying what the line should look like, for an argument of another shape.
// An item that the dialog does not offer prints an "error" line when the answer is applied, and
// the dialog is then cancelled, so that nothing is extracted to a place the script did not name.
std::optional<framework::testing::ScriptedModalHost::DialogAnswer> ParseExtractToAnswer(
    std::string_view argument, Transcript& transcript, std::string& error);

// "answer extract-to folder PATH [keep-folders] [open-folder]": the words before PATH.
inline constexpr std::string_view kFolderAnswer = "folder ";

// The answer of "answer extract-to folder PATH [keep-folders] [open-folder]" (`argument` is what
// follows "folder "): the folder chooser's answer PATH (cancel: none) is queued in `host`, and
// the dialog's answer returned: choose "Other folder...", tick "Keep folders" and "Open the
// folder when done" when asked, then OK.
framework::testing::ScriptedModalHost::DialogAnswer QueueOtherFolderAnswer(
    framework::testing::ScriptedModalHost& host, std::string_view argument, Transcript& transcript);

}  // namespace driver
