/*
 * Looks up strings, menus, accelerators, dialog templates, bitmaps and icons by numeric id in the
 * module installed at the moment of the call.
 */
#include "framework/resource_module.h"

#include <algorithm>

namespace framework {
namespace {

// The module the program installed; the program owns it.
const ResourceModule* g_installedResources = nullptr;

template <typename Map>
const typename Map::mapped_type* Find(const Map& map, std::uint32_t id) {
    // A miss gives null instead of adding an entry. The pointer leads into the module's own map,
    // so it is good only while that entry exists.
    const auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

const ResourceModule* SetResourceModule(const ResourceModule* module) {
    const ResourceModule* previous = g_installedResources;
    g_installedResources = module;
    return previous;
}

const ResourceModule& CurrentResources() {
    // With nothing installed, lookups search this empty module and miss in the ordinary way; being
    // static, it can be returned by reference.
    static const ResourceModule empty;
    return g_installedResources != nullptr ? *g_installedResources : empty;
}

std::optional<std::u16string> LoadString(std::uint32_t id) {
    const std::u16string* text = Find(CurrentResources().strings, id);
    if (text == nullptr) {
        return std::nullopt;
    }
    return *text;
}

int LoadString(std::uint32_t id, std::span<char16_t> buffer) {
    // Without room for even the terminator nothing is written, and `buffer.size() - 1` below would
    // wrap around.
    if (buffer.empty()) {
        return 0;
    }
    const std::u16string* text = Find(CurrentResources().strings, id);
    if (text == nullptr) {
        buffer[0] = u'\0';
        return 0;
    }
    // One unit is kept for the terminator: ten characters into a buffer of four copy three and
    // return 3.
    const std::size_t n = std::min(text->size(), buffer.size() - 1);
    std::copy_n(text->data(), n, buffer.data());
    buffer[n] = u'\0';
    return static_cast<int>(n);
}

const MenuResource* FindMenuResource(std::uint32_t id) {
    return Find(CurrentResources().menus, id);
}

const AcceleratorResource* FindAcceleratorResource(std::uint32_t id) {
    return Find(CurrentResources().accelerators, id);
}

const DialogTemplate* FindDialogTemplate(std::uint32_t id) {
    return Find(CurrentResources().dialogs, id);
}

const BitmapResource* FindBitmapResource(std::uint32_t id) {
    return Find(CurrentResources().bitmaps, id);
}

const IconResource* FindIconResource(std::uint32_t id) {
    return Find(CurrentResources().icons, id);
}

}  // namespace framework
