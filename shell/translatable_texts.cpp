/*
 * Gathers the list in a fixed order: the resource texts first, then those of the archive, the
 * workspace, the view and the command line, passed one by one through a shared filter.
 */
#include "shell/translatable_texts.h"

#include <set>

#include "archive/archive_messages.h"
#include "framework/translation.h"
#include "shell/command_line_texts.h"
#include "shell/resources/program_resources.h"
#include "view/shown_texts.h"
#include "workspace/workspace_messages.h"

namespace shell {

std::vector<std::u16string> TranslatableTexts() {
    std::vector<std::u16string> texts = framework::ResourceTexts(ProgramResources());
    // Seeded with the resource texts, so a later text equal to one of them is dropped.
    std::set<std::u16string> seen(texts.begin(), texts.end());
    const auto add = [&](std::u16string_view text) {
        if (framework::IsTranslatable(text) && seen.emplace(text).second) {
            texts.emplace_back(text);
        }
    };
    for (const std::u16string_view text : archive::kMessageTexts) {
        add(text);
    }
    add(workspace::kTempPathIsNull);
    for (const std::u16string_view text : view::texts::kShownTexts) {
        add(text);
    }
    for (const std::u16string_view text : texts::kCommandLineTexts) {
        add(text);
    }
    return texts;
}

}  // namespace shell
