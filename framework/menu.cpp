/*
 * Keeps a menu as a tree: an item may own a popup, which is itself a CMenu. Loading from a
 * resource and AppendMenu both end in InsertMenu, which builds the items. Calls that take an item
 * and flags resolve them through Locate, which yields the menu that holds the item and its index
 * there, so a command id given to the top menu can reach an item in a nested popup. m_loaded tells
 * an empty menu from one not created, and showing a menu requires it.
 */
#include "framework/menu.h"

#include "framework/menu_resource.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "framework/wnd.h"

namespace framework {
namespace {

void FillFrom(CMenu& menu, const std::vector<MenuItemResource>& items) {
    for (const MenuItemResource& item : items) {
        switch (item.kind) {
            case MenuItemResource::Kind::Command:
                menu.AppendMenu(MF_STRING | (item.grayed ? MF_GRAYED : MF_ENABLED), item.id,
                                item.text);
                break;
            case MenuItemResource::Kind::Separator:
                menu.AppendMenu(MF_SEPARATOR, 0, {});
                break;
            case MenuItemResource::Kind::Popup: {
                menu.AppendMenu(MF_POPUP, 0, item.text);
                // The popup just appended is the last item, and InsertMenu has already given it an
                // empty menu to fill.
                CMenu* popup = menu.GetSubMenu(menu.GetMenuItemCount() - 1);
                FillFrom(*popup, item.items);
                break;
            }
        }
    }
}

}  // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;
CMenu::CMenu(CMenu&&) noexcept = default;
CMenu& CMenu::operator=(CMenu&&) noexcept = default;

bool CMenu::LoadMenu(std::uint32_t resourceId) {
    const MenuResource* resource = FindMenuResource(resourceId);
    if (resource == nullptr) {
        return false;
    }
    LoadFromResource(*resource);
    return true;
}

void CMenu::LoadFromResource(const MenuResource& resource) {
    // Clearing first makes a second load replace the items instead of adding to them.
    DestroyMenu();
    m_loaded = true;
    FillFrom(*this, resource.items);
}

bool CMenu::CreatePopupMenu() {
    DestroyMenu();
    m_loaded = true;
    return true;
}

void CMenu::DestroyMenu() {
    m_items.clear();
    m_loaded = false;
}

// Gives null for a plain item as well as for a bad position. The item owns the popup, so the
// pointer dies when that item is deleted or this menu is destroyed.
CMenu* CMenu::GetSubMenu(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= m_items.size()) {
        return nullptr;
    }
    return m_items[static_cast<std::size_t>(position)].popup.get();
}

const CMenu* CMenu::GetSubMenu(int position) const {
    return const_cast<CMenu*>(this)->GetSubMenu(position);
}

int CMenu::GetMenuItemCount() const {
    return m_loaded ? static_cast<int>(m_items.size()) : -1;
}

// A separator answers 0, while a popup or a position out of range answers kNoMenuItem.
CommandId CMenu::GetMenuItemID(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= m_items.size()) {
        return kNoMenuItem;
    }
    const Item& item = m_items[static_cast<std::size_t>(position)];
    if (item.popup) {
        return kNoMenuItem;
    }
    return (item.state & MF_SEPARATOR) != 0 ? 0 : item.id;
}

// A position counts within this menu alone. A command id is searched depth first in item order, so
// with duplicates the first match wins, even one inside an earlier popup. Popups and separators
// themselves can't be found by id.
std::pair<CMenu*, std::size_t> CMenu::Locate(unsigned item, unsigned flags) {
    if ((flags & MF_BYPOSITION) != 0) {
        if (item < m_items.size()) {
            return {this, item};
        }
        return {nullptr, 0};
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Item& entry = m_items[i];
        if (entry.popup) {
            const auto found = entry.popup->Locate(item, flags);
            if (found.first != nullptr) {
                return found;
            }
        } else if ((entry.state & MF_SEPARATOR) == 0 && entry.id == item) {
            return {this, i};
        }
    }
    return {nullptr, 0};
}

std::pair<const CMenu*, std::size_t> CMenu::Locate(unsigned item, unsigned flags) const {
    return const_cast<CMenu*>(this)->Locate(item, flags);
}

unsigned CMenu::GetMenuState(unsigned item, unsigned flags) const {
    const auto [menu, index] = Locate(item, flags);
    if (menu == nullptr) {
        return kNoMenuItem;
    }
    return menu->m_items[index].state;
}

std::u16string CMenu::GetMenuString(unsigned item, unsigned flags) const {
    const auto [menu, index] = Locate(item, flags);
    if (menu == nullptr) {
        return {};
    }
    return menu->m_items[index].text;
}

int CMenu::EnableMenuItem(unsigned item, unsigned flags) {
    const auto [menu, index] = Locate(item, flags);
    if (menu == nullptr) {
        return -1;
    }
    unsigned& state = menu->m_items[index].state;
    const int previous = static_cast<int>(state & (MF_GRAYED | MF_DISABLED));
    // Swaps just the two enabling bits, so a popup keeps MF_POPUP and MF_BYPOSITION in `flags` is
    // not stored. Enabling an item that was MF_GRAYED returns MF_GRAYED; a missing item returns
    // -1.
    state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

bool CMenu::SetMenuItemText(unsigned item, unsigned flags, std::u16string_view text) {
    const auto [menu, index] = Locate(item, flags);
    if (menu == nullptr) {
        return false;
    }
    menu->m_items[index].text = text;
    return true;
}

// By position, a place past the end is clamped: 9 in a menu of 3 items inserts at 3. By command
// id, the entry goes before the item found, in whichever submenu holds it, and an unknown id
// inserts nothing.
bool CMenu::InsertMenu(unsigned item, unsigned flags, CommandId id, std::u16string_view text) {
    CMenu* menu = this;
    std::size_t index = m_items.size();
    if ((flags & MF_BYPOSITION) != 0) {
        index = std::min<std::size_t>(item, m_items.size());
    } else {
        const auto found = Locate(item, flags);
        if (found.first == nullptr) {
            return false;
        }
        menu = found.first;
        index = found.second;
    }
    Item entry;
    entry.state = flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
    if ((flags & MF_SEPARATOR) == 0) {
        entry.id = id;
        entry.text = text;
    }
    if ((flags & MF_POPUP) != 0) {
        entry.id = 0;
        entry.popup = std::make_unique<CMenu>();
        // Marked as loaded so that the new popup counts 0 items, not -1, and can be shown before
        // anything is added.
        entry.popup->m_loaded = true;
    }
    menu->m_items.insert(menu->m_items.begin() + static_cast<std::ptrdiff_t>(index),
                         std::move(entry));
    menu->m_loaded = true;
    return true;
}

bool CMenu::AppendMenu(unsigned flags, CommandId id, std::u16string_view text) {
    return InsertMenu(static_cast<unsigned>(m_items.size()), flags | MF_BYPOSITION, id, text);
}

bool CMenu::DeleteMenu(unsigned item, unsigned flags) {
    const auto [menu, index] = Locate(item, flags);
    if (menu == nullptr) {
        return false;
    }
    // Erasing a popup item destroys its whole submenu. The menu stays loaded even when its last
    // item goes.
    menu->m_items.erase(menu->m_items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool CMenu::TrackPopupMenu(unsigned flags, int x, int y, CWnd* target) {
    if (!m_loaded) {
        return false;
    }
    // Returns the chosen id, with 0 taken as no choice. The result is true whether or not
    // something was chosen, and without a target the choice is dropped.
    const CommandId chosen = CurrentModalHost().TrackPopupMenu(*this, {x, y}, flags);
    if (chosen != 0 && target != nullptr) {
        target->SendCommand(chosen);
    }
    return true;
}

}  // namespace framework
