#pragma once

// Readies, while the program waits for its user, what the first dialog that shows text would
// otherwise do on its way to the first screen: its font resolved, with the fallback fonts that
// the text needs (a Chinese text's font is another than the Latin one's), and the glyphs of a
// sample drawn once, so that the dialog's first paint finds them in the glyph cache. The glyphs
// are drawn a few at a time on the main thread when it has nothing else to do, and not while a
// modal window (a progress window, a dialog) runs.

#include <cstdint>
#include <string_view>

namespace framework {

// Readies the font of the dialog template `templateId` for the characters of `sample`, starting
// shortly after the call. Nothing without a dialog template of that id or an application.
void WarmUpDialogText(std::uint32_t templateId, std::u16string_view sample);

}  // namespace framework
