#include "framework/shared_text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace framework {
namespace {

struct FreeUnits {
    void operator()(const char16_t* units) const noexcept {
        std::free(const_cast<char16_t*>(units));
    }
};

}  // namespace

SharedText::SharedText(std::u16string text) {
    auto owner = std::make_shared<const std::u16string>(std::move(text));
    m_size = owner->size();
    m_units = std::shared_ptr<const char16_t>(owner, owner->data());
}

std::optional<SharedText> SharedText::Allocate(std::size_t capacity) {
    if (capacity > std::numeric_limits<std::size_t>::max() / sizeof(char16_t)) {
        return std::nullopt;
    }
    // malloc, not new: the room is not initialised (a large block's untouched pages cost
    // nothing) and what is left over can be given back with realloc, which for a large block
    // remaps its pages instead of copying them.
    auto* room = static_cast<char16_t*>(std::malloc(std::max<std::size_t>(capacity, 1) * 2));
    if (room == nullptr) {
        return std::nullopt;
    }
    SharedText text;
    text.m_room = room;
    return text;
}

void SharedText::Shrink(std::size_t size) {
    char16_t* units = m_room;
    m_room = nullptr;
    if (void* smaller = std::realloc(units, std::max<std::size_t>(size, 1) * 2)) {
        units = static_cast<char16_t*>(smaller);
    }
    m_units = std::shared_ptr<const char16_t>(units, FreeUnits{});
    m_size = size;
}

}  // namespace framework
