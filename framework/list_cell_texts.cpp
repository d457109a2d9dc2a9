/*
 * Hands out small cells for texts copied into large blocks. Add looks for a short text in one hash
 * slot and otherwise calls Keep, which appends it; View turns a cell back into its text. A cell's
 * offset packs the block number above the place within the block. Clear ends all cells given out
 * before.
 */
#include "framework/list_cell_texts.h"

#include <algorithm>

namespace framework {

namespace {

std::size_t RecentSlot(std::u16string_view text, std::size_t slots) {
    std::uint32_t hash = 2166136261u;
    for (const char16_t unit : text) {
        hash = (hash ^ unit) * 16777619u;
    }
    // The mask needs a power of two: 256 slots give 255.
    return (hash ^ (hash >> 16)) & (slots - 1);
}

}  // namespace

ListCellTexts::Cell ListCellTexts::Add(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    if (text.size() > kSharedUnits) {
        return Keep(text);
    }
    Cell& recent = m_recent[RecentSlot(text, kRecentTexts)];
    // Different texts can share a slot, so the units themselves decide.
    if (recent.length == text.size() && View(recent) == text) {
        return recent;
    }
    const Cell kept = Keep(text);
    if (kept.length != 0) {
        recent = kept;
    }
    return kept;
}

ListCellTexts::Cell ListCellTexts::Keep(std::u16string_view text) {
    const std::size_t n = text.size();
    // Rounded up: 100000 units take 165535 / 65536 = 2 block numbers.
    const std::size_t spans = n > kBlockUnits ? (n + kBlockUnits - 1) / kBlockUnits : 1;
    const bool opensBlock = n > kBlockUnits || m_used + n > kBlockUnits;
    // The offset leaves 16 bits for the block number, hence 65536 blocks at most.
    if (opensBlock && m_blocks.size() + spans > (std::size_t{1} << (32 - kBlockShift))) {
        // Four thousand million units: more than any list shows. The cell stays empty.
        return {};
    }
    std::size_t start = 0;
    if (n > kBlockUnits) {
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(n));
        m_blocks.resize(m_blocks.size() + spans - 1);
        // The next text opens a block of its own.
        m_used = kBlockUnits;
    } else {
        if (opensBlock) {
            m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(kBlockUnits));
            m_used = 0;
        }
        start = m_used;
        m_used += n;
    }
    const std::size_t block = m_blocks.size() - spans;
    std::copy(text.begin(), text.end(), m_blocks[block].get() + start);
    m_units += n;
    return {static_cast<std::uint32_t>((block << kBlockShift) | start),
            static_cast<std::uint32_t>(n)};
}

std::u16string_view ListCellTexts::View(Cell cell) const {
    if (cell.length == 0) {
        return {};
    }
    const char16_t* block = m_blocks[cell.offset >> kBlockShift].get();
    return {block + (cell.offset & (kBlockUnits - 1)), cell.length};
}

void ListCellTexts::Clear() {
    m_blocks.clear();
    // Counts as full, so the next Keep opens a block.
    m_used = kBlockUnits;
    m_units = 0;
    m_recent.fill(Cell{});
}

}  // namespace framework
