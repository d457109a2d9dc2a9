/*
 * Looks up the translation before filling in %1 and %2, so the lookup sees the bare English
 * template.
 */
#include "shell/command_line_texts.h"

#include "framework/translation.h"
#include "platform/text_utf.h"
#include "view/shown_texts.h"

namespace shell::texts {

std::string Said(std::u16string_view english, std::u16string_view first,
                 std::u16string_view second) {
    return platform::Utf16ToUtf8(view::texts::Fill(framework::Tr(english), first, second));
}

}  // namespace shell::texts
