#pragma once

// The texts of a list's cells, kept one after another in large blocks rather than one
// allocation per cell: a list of a hundred thousand rows of three cells costs a few dozen
// allocations, and a row's cells are small handles into the blocks. A short text met lately (a
// column of dates or sizes repeats them) is kept once for all the cells that hold it.

#include <array>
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

    // Where `text` is kept: anew, or where a short text equal to it was kept lately.
    Cell Add(std::u16string_view text);
    std::u16string_view View(Cell cell) const;
    // Units kept, texts no longer used included; a shared text counts once.
    std::size_t Units() const { return m_units; }
    void Clear();

  private:
    static constexpr unsigned kBlockShift = 16;
    static constexpr std::size_t kBlockUnits = std::size_t{1} << kBlockShift;
    // Texts up to this long are looked for among the recent ones before they are kept.
    static constexpr std::size_t kSharedUnits = 16;
    static constexpr std::size_t kRecentTexts = 256;

    Cell Keep(std::u16string_view text);

    // A text longer than a block gets one allocation of its own, which takes as many block
    // numbers as it spans; the numbers after the first hold nothing.
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::size_t m_used = kBlockUnits;  // units used in the last block
    std::size_t m_units = 0;
    // The last short text kept under each hash, by the hash of its units.
    std::array<Cell, kRecentTexts> m_recent{};
};

}  // namespace framework
