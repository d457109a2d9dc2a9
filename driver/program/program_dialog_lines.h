#pragma once

// The transcript lines of the program's modal dialogs and popup menus:
//   dialog ID TITLE            once the dialog has finished its initialisation
//   field CONTROL_ID TEXT      each control whose text is not empty, in template order
//   combo CONTROL_ID SELECTED ITEM|ITEM|...   each combo box, in template order
//   closed ID ok|cancel        when the dialog has closed
//   menu ITEM|ITEM|... CHOICE  when a popup opens: "TEXT" or "TEXT (grayed)", then the chosen
//                              item's text or "none"

#include <optional>
#include <string>
#include <vector>

#include "driver/core/transcript.h"
#include "framework/dialog.h"

namespace driver {

void WriteDialogLines(Transcript& transcript, const framework::CDialog& dialog);
void WriteDialogClosedLine(Transcript& transcript, const framework::CDialog& dialog, int result);
void WriteMenuLine(Transcript& transcript, const std::vector<std::u16string>& items,
                   const std::optional<std::u16string>& choice);

}  // namespace driver
