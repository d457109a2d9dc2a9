#pragma once

// The state object a command-state request carries. A state rule calls Enable (and, for the
// recent-file item, SetText or edits m_pMenu); whoever asked then applies the state to the menu
// item or the command-bar button it stands for.

#include <string>
#include <string_view>

#include "framework/command_ids.h"

namespace framework {

class CCmdTarget;
class CMenu;

class CCmdUI {
  public:
    virtual ~CCmdUI() = default;

    // Enables or grays the item. On a menu item this changes m_pMenu's item at m_nIndex.
    virtual void Enable(bool on = true);
    // Replaces the item's text. On a menu item this changes m_pMenu's item at m_nIndex.
    virtual void SetText(std::u16string_view text);

    // Offers the request to `target` (which routes it on). When no state rule called Enable and
    // `disableIfNoHandler` is set, the item is enabled exactly when some target along the route
    // has a command handler for m_nID. Returns true when a state rule was found.
    bool DoUpdate(CCmdTarget& target, bool disableIfNoHandler);

    // The state given last (by a rule or by the handler test of DoUpdate).
    bool IsEnabled() const { return m_bEnabled; }
    const std::u16string& Text() const { return m_strText; }

    CommandId m_nID = 0;
    // For a menu item: the menu being updated, the item's position and the item count. A rule
    // that inserts or deletes items (the recent-file list) adjusts m_nIndex and m_nIndexMax.
    CMenu* m_pMenu = nullptr;
    unsigned m_nIndex = 0;
    unsigned m_nIndexMax = 0;
    // Set by Enable: a state rule spoke.
    bool m_bEnableChanged = false;

  private:
    bool m_bEnabled = false;
    std::u16string m_strText;
};

}  // namespace framework
