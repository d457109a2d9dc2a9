#include "view/command_bar_tooltips.h"

#include "framework/command_bar.h"
#include "framework/frame_wnd.h"

std::array<std::unique_ptr<char16_t[]>, kToolTipCount> g_pszToolTips;

namespace view {

void HandOverToolTips(framework::CFrameWnd* frame) {
    if (frame == nullptr) {
        return;
    }
    framework::CCommandBar* bar = frame->GetCommandBar();
    // A text that could not be made shows as an empty tooltip rather than a null read.
    std::array<const char16_t*, kToolTipCount> texts{};
    for (std::size_t i = 0; i < kToolTipCount; ++i) {
        texts[i] = g_pszToolTips[i] ? g_pszToolTips[i].get() : u"";
    }
    bar->AddToolTips(static_cast<int>(kToolTipCount), texts.data());
    bar->SetBarStyle(bar->GetBarStyle() | framework::CBRS_TOOLTIPS);
}

}  // namespace view
