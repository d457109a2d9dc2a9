#pragma once

// The program's resources (strings, menus, accelerators, dialog templates, bitmaps, icons), as
// the program installs them at start. Everything that loads a resource by id looks here; the
// framework keeps only a pointer to the module, which the program owns.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "framework/accelerator_resource.h"
#include "framework/dialog_template.h"
#include "framework/image_resource.h"
#include "framework/menu_resource.h"

namespace framework {

struct ResourceModule {
    std::map<std::uint32_t, std::u16string> strings;
    std::map<std::uint32_t, MenuResource> menus;
    std::map<std::uint32_t, AcceleratorResource> accelerators;
    std::map<std::uint32_t, DialogTemplate> dialogs;
    std::map<std::uint32_t, BitmapResource> bitmaps;
    std::map<std::uint32_t, IconResource> icons;
};

// Installs `module` (null: none) and returns the one it replaces.
const ResourceModule* SetResourceModule(const ResourceModule* module);
// The installed module, or an empty one.
const ResourceModule& CurrentResources();

// Installs a module for the lifetime of the guard and puts the previous one back afterwards.
class ScopedResourceModule {
  public:
    explicit ScopedResourceModule(const ResourceModule& module)
        : m_previous(SetResourceModule(&module)) {}
    ~ScopedResourceModule() { SetResourceModule(m_previous); }
    ScopedResourceModule(const ScopedResourceModule&) = delete;
    ScopedResourceModule& operator=(const ScopedResourceModule&) = delete;

  private:
    const ResourceModule* m_previous;
};

// The string resource `id`, or nothing when the module has none.
std::optional<std::u16string> LoadString(std::uint32_t id);
// Loads string `id` into `buffer` with a terminator, cut to the buffer's capacity - 1
// characters. Returns the number of characters copied, 0 when the string does not exist.
int LoadString(std::uint32_t id, std::span<char16_t> buffer);

const MenuResource* FindMenuResource(std::uint32_t id);
const AcceleratorResource* FindAcceleratorResource(std::uint32_t id);
const DialogTemplate* FindDialogTemplate(std::uint32_t id);
const BitmapResource* FindBitmapResource(std::uint32_t id);
const IconResource* FindIconResource(std::uint32_t id);

}  // namespace framework
