/*
 * Renders a modal dialog, its result or a popup menu as transcript lines. The three writers keep
 * no state between calls and only read what they are given. Program texts pass through
 * TranscriptText before they reach Transcript::Line, and lists of items share one joining helper,
 * so combo boxes and menus print their items in the same form.
 */
#include "driver/program/program_dialog_lines.h"

#include <string>

#include "driver/core/script_arguments.h"
#include "framework/command_ids.h"

namespace driver {

namespace {

// The bar goes before each item but the first: two items a and b give a|b, one item gives no bar,
// and an empty list gives an empty string.
std::string Joined(const std::vector<std::u16string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += '|';
        }
        text += TranscriptText(items[i]);
    }
    return text;
}

}  // namespace

void WriteDialogLines(Transcript& transcript, const framework::CDialog& dialog) {
    const framework::DialogTemplate* dialogTemplate = dialog.GetTemplate();
    transcript.Line({"dialog", std::to_string(dialog.GetTemplateId()),
                     dialogTemplate != nullptr ? TranscriptText(dialogTemplate->title) : ""});
    for (const framework::DialogField& field : dialog.DescribeFields()) {
        const std::string id = std::to_string(field.id);
        if (field.kind == framework::ControlKind::ComboDropDownList) {
            // With two items, an index of 0 or 1 prints that item's text; -1 or 2 prints an empty
            // selection, while the item list still follows.
            const bool hasSelection = field.selected >= 0 &&
                                      static_cast<std::size_t>(field.selected) < field.items.size();
            transcript.Line(
                {"combo", id,
                 hasSelection
                     ? TranscriptText(field.items[static_cast<std::size_t>(field.selected)])
                     : "",
                 Joined(field.items)});
        } else if (!field.text.empty()) {
            transcript.Line({"field", id, TranscriptText(field.text)});
        }
    }
}

// A result other than IDOK prints as cancel, whatever its value.
void WriteDialogClosedLine(Transcript& transcript, const framework::CDialog& dialog, int result) {
    transcript.Line({"closed", std::to_string(dialog.GetTemplateId()),
                     result == framework::IDOK ? "ok" : "cancel"});
}

void WriteMenuLine(Transcript& transcript, const std::vector<std::u16string>& items,
                   const std::optional<std::u16string>& choice) {
    transcript.Line({"menu", Joined(items), choice ? TranscriptText(*choice) : "none"});
}

}  // namespace driver
