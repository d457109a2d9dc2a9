#pragma once

// A menu as a resource script holds it: a bar of popups, each a list of commands and separators.

#include <string>
#include <vector>

#include "framework/command_ids.h"

namespace framework {

struct MenuItemResource {
    enum class Kind { Command, Separator, Popup };

    Kind kind = Kind::Command;
    CommandId id = 0;
    std::u16string text;
    bool grayed = false;
    std::vector<MenuItemResource> items;  // a popup's items

    static MenuItemResource Command(CommandId id, std::u16string text, bool grayed = false) {
        return {Kind::Command, id, std::move(text), grayed, {}};
    }
    static MenuItemResource Separator() { return {Kind::Separator, 0, {}, false, {}}; }
    static MenuItemResource Popup(std::u16string text, std::vector<MenuItemResource> items) {
        return {Kind::Popup, 0, std::move(text), false, std::move(items)};
    }
};

struct MenuResource {
    std::vector<MenuItemResource> items;
};

}  // namespace framework
