#pragma once

// The command bar's six tooltip texts: the File menu, then the five buttons in bar order (the
// separator takes none). The main frame makes them when it is created and frees them when it is
// destroyed; the view hands them to the command bar during its first update.

#include <array>
#include <cstddef>
#include <memory>

namespace framework {
class CFrameWnd;
}

inline constexpr std::size_t kToolTipCount = 6;

extern std::array<std::unique_ptr<char16_t[]>, kToolTipCount> g_pszToolTips;

namespace view {

// Gives `frame`'s command bar the texts of g_pszToolTips (they stay owned here; the bar keeps
// copies) and the tooltips flag. Nothing happens without a frame.
void HandOverToolTips(framework::CFrameWnd* frame);

}  // namespace view
