#pragma once

// The texts of a list's cells, kept one after another in large blocks rather than one
// allocation per cell: a list of a hundred thousand rows of three cells costs a few dozen
// allocations, and a row's cells are small handles into the blocks.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace framework {

class ListCellTexts {
  public:
    // Where a text is kept; the default one is the empty text.
    struct Cell {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    Cell Add(std::u16string_view text);
    std::u16string_view View(Cell cell) const;
    // Units kept, texts no longer used included.
    std::size_t Units() const { return m_units; }
    void Clear();

  private:
    static constexpr unsigned kBlockShift = 16;
    static constexpr std::size_t kBlockUnits = std::size_t{1} << kBlockShift;

    // A text longer than a block gets one allocation of its own, which takes as many block
    // numbers as it spans; the numbers after the first hold nothing.
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::size_t m_used = kBlockUnits;  // units used in the last block
    std::size_t m_units = 0;
};

}  // namespace framework
