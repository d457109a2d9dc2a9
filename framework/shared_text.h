#pragma once

// A wide text that a dialog and the control showing it hold together, so that a long text
// (a viewed file) lives in memory once. It never changes once made.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(std::u16string text);

    // A text written in place: `fill(units, capacity)` writes into uninitialised room for
    // `capacity` units and returns how many it wrote. None when the room cannot be had. Room
    // beyond what was written is handed back.
    template <typename Writer>
    static std::optional<SharedText> Fill(std::size_t capacity, Writer&& fill) {
        std::optional<SharedText> text = Allocate(capacity);
        if (text) {
            text->Shrink(std::min<std::size_t>(fill(text->m_room, capacity), capacity));
        }
        return text;
    }

    std::u16string_view View() const { return {m_units.get(), m_size}; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

  private:
    static std::optional<SharedText> Allocate(std::size_t capacity);
    void Shrink(std::size_t size);

    std::shared_ptr<const char16_t> m_units;
    std::size_t m_size = 0;
    // Writable only between Allocate and Shrink.
    char16_t* m_room = nullptr;
};

}  // namespace framework
