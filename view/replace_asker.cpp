/*
 * Puts the replace question to the modal host and translates its answer into the archive's own
 * type.
 */
#include "view/replace_asker.h"

#include "encoding/code_page_converter.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "view/desktop_handover.h"
#include "view/resource_ids.h"

namespace view {

archive::ReplaceAnswer AskToReplace(const archive::ShownName& name) {
    // Decoded through the name's own code page, and used both as the host's argument and inside
    // the question.
    const std::u16string wide = encoding::NameBytesToWide(name.bytes, name.codePage);
    const std::u16string text =
        FormatText(framework::LoadString(ids::IDS_REPLACE_QUESTION).value_or(u"%s"), {}, wide);
    switch (framework::CurrentModalHost().AskReplace(wide, text)) {
        case framework::ReplaceAnswer::Replace:
            return archive::ReplaceAnswer::Replace;
        case framework::ReplaceAnswer::ReplaceAll:
            return archive::ReplaceAnswer::ReplaceAll;
        case framework::ReplaceAnswer::Skip:
            return archive::ReplaceAnswer::Skip;
        case framework::ReplaceAnswer::Cancel:
            break;
    }
    // Placed after the switch so that a value outside the four cases also counts as Cancel and not
    // as leave to overwrite.
    return archive::ReplaceAnswer::Cancel;
}

}  // namespace view
