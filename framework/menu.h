#pragma once

// A menu: a list of command items, separators and popups, loaded from a menu resource or built
// in code. A popup is shown through the modal host; the chosen command is delivered to the
// target window as an ordinary command.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/command_ids.h"

namespace framework {

class CWnd;
struct MenuResource;

inline constexpr unsigned MF_BYCOMMAND = 0x0;
inline constexpr unsigned MF_BYPOSITION = 0x400;
inline constexpr unsigned MF_STRING = 0x0;
inline constexpr unsigned MF_ENABLED = 0x0;
inline constexpr unsigned MF_GRAYED = 0x1;
inline constexpr unsigned MF_DISABLED = 0x2;
inline constexpr unsigned MF_POPUP = 0x10;
inline constexpr unsigned MF_SEPARATOR = 0x800;
// Returned by GetMenuState and GetMenuItemID for an item that does not exist.
inline constexpr unsigned kNoMenuItem = 0xFFFFFFFF;

inline constexpr unsigned TPM_LEFTALIGN = 0x0;
inline constexpr unsigned TPM_TOPALIGN = 0x0;

class CMenu {
  public:
    CMenu();
    ~CMenu();
    CMenu(CMenu&&) noexcept;
    CMenu& operator=(CMenu&&) noexcept;

    // Loads menu resource `resourceId` from the installed resources; false when there is none.
    bool LoadMenu(std::uint32_t resourceId);
    // Builds the menu from `resource`.
    void LoadFromResource(const MenuResource& resource);
    // An empty popup menu.
    bool CreatePopupMenu();
    void DestroyMenu();

    // The popup at `position`, or null when that item is not a popup.
    CMenu* GetSubMenu(int position);
    const CMenu* GetSubMenu(int position) const;
    // -1 when the menu was not loaded.
    int GetMenuItemCount() const;
    // 0 for a separator, kNoMenuItem for a popup or a missing item.
    CommandId GetMenuItemID(int position) const;
    // MF_GRAYED / MF_SEPARATOR / MF_POPUP bits of the item, kNoMenuItem when it does not exist.
    unsigned GetMenuState(unsigned item, unsigned flags) const;
    std::u16string GetMenuString(unsigned item, unsigned flags) const;

    // MF_BYCOMMAND or MF_BYPOSITION with MF_ENABLED or MF_GRAYED. By command, the first item with
    // that id is changed, searching popups too. Returns the previous state (MF_ENABLED or
    // MF_GRAYED), -1 when the item does not exist.
    int EnableMenuItem(unsigned item, unsigned flags);
    bool SetMenuItemText(unsigned item, unsigned flags, std::u16string_view text);
    // Inserts a command (MF_STRING) or a separator (MF_SEPARATOR) before `item`; by position, a
    // position at or past the end appends.
    bool InsertMenu(unsigned item, unsigned flags, CommandId id, std::u16string_view text);
    bool AppendMenu(unsigned flags, CommandId id, std::u16string_view text);
    bool DeleteMenu(unsigned item, unsigned flags);

    // Shows this popup at the screen point (x, y) through the modal host. A chosen command is
    // sent to `target` as an ordinary command. Returns true when the popup was shown.
    bool TrackPopupMenu(unsigned flags, int x, int y, CWnd* target);

  private:
    struct Item {
        CommandId id = 0;
        std::u16string text;
        unsigned state = 0;  // MF_GRAYED, MF_SEPARATOR, MF_POPUP
        std::unique_ptr<CMenu> popup;
    };
    // The menu and index holding `item` (searching popups when by command), or null.
    std::pair<CMenu*, std::size_t> Locate(unsigned item, unsigned flags);
    std::pair<const CMenu*, std::size_t> Locate(unsigned item, unsigned flags) const;

    std::vector<Item> m_items;
    bool m_loaded = false;
};

}  // namespace framework
