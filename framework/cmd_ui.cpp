#include "framework/cmd_ui.h"

#include "framework/cmd_target.h"
#include "framework/menu.h"

namespace framework {

void CCmdUI::Enable(bool on) {
    m_bEnabled = on;
    m_bEnableChanged = true;
    if (m_pMenu != nullptr) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
}

void CCmdUI::SetText(std::u16string_view text) {
    m_strText = text;
    if (m_pMenu != nullptr) {
        m_pMenu->SetMenuItemText(m_nIndex, MF_BYPOSITION, text);
    }
}

bool CCmdUI::DoUpdate(CCmdTarget& target, bool disableIfNoHandler) {
    m_bEnableChanged = false;
    const bool ruled = target.OnCmdMsg(m_nID, CmdMsg::UpdateState, this);
    if (disableIfNoHandler && !m_bEnableChanged) {
        // No rule spoke: the item is usable exactly when someone along the route handles it.
        Enable(target.OnCmdMsg(m_nID, CmdMsg::QueryHandler, nullptr));
    }
    return ruled;
}

}  // namespace framework
