#include "platform/folded_name_set.h"

#include "platform/ascii_fold.h"

namespace platform {
namespace {

// FNV-1a over the folded bytes, then a final mix: FNV's low bits depend only on the inputs' low
// bits, and the table is indexed by the low bits, so names that differ in one digit would pile
// up in neighbouring slots.
std::size_t FoldedHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash = (hash ^ FoldAscii(static_cast<unsigned char>(c))) * 1099511628211ull;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    return static_cast<std::size_t>(hash);
}

}  // namespace

std::optional<std::size_t> FoldedNameSet::SlotOf(std::string_view key) const {
    if (m_slots.empty()) {
        return std::nullopt;
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = FoldedHash(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = m_slots[slot];
        if (held == kEmpty) {
            return std::nullopt;
        }
        if (held != kErased && EqualsNoCaseAscii(KeyOf(m_names[held - 2]), key)) {
            return slot;
        }
    }
}

std::optional<std::string_view> FoldedNameSet::Find(std::string_view key) const {
    const std::optional<std::size_t> slot = SlotOf(key);
    if (!slot) {
        return std::nullopt;
    }
    const Name& name = m_names[m_slots[*slot] - 2];
    return Bytes(name.spellingOffset, name.spellingLength);
}

bool FoldedNameSet::Insert(std::string_view key, std::string_view spelling) {
    if (SlotOf(key)) {
        return false;
    }
    Add(key, spelling);
    return true;
}

void FoldedNameSet::Respell(std::string_view key, std::string_view spelling) {
    if (const std::optional<std::size_t> slot = SlotOf(key)) {
        // The old bytes stay in the buffer unused; respelling is rare (several spellings of one
        // name in a directory).
        m_names[m_slots[*slot] - 2] = Keep(key, spelling);
        return;
    }
    Add(key, spelling);
}

void FoldedNameSet::Erase(std::string_view key) {
    if (const std::optional<std::size_t> slot = SlotOf(key)) {
        m_slots[*slot] = kErased;
        --m_count;
    }
}

FoldedNameSet::Name FoldedNameSet::Keep(std::string_view key, std::string_view spelling) {
    Name name{static_cast<std::uint32_t>(m_bytes.size()), static_cast<std::uint32_t>(key.size()),
              static_cast<std::uint32_t>(m_bytes.size()),
              static_cast<std::uint32_t>(spelling.size())};
    m_bytes.append(key);
    if (spelling != key) {
        name.spellingOffset = static_cast<std::uint32_t>(m_bytes.size());
        m_bytes.append(spelling);
    }
    return name;
}

void FoldedNameSet::Add(std::string_view key, std::string_view spelling) {
    if (2 * (m_used + 1) > m_slots.size()) {
        Grow();
    }
    m_names.push_back(Keep(key, spelling));
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = FoldedHash(key) & mask;
    while (m_slots[slot] != kEmpty) {
        slot = (slot + 1) & mask;
    }
    m_slots[slot] = static_cast<std::uint32_t>(m_names.size() + 1);
    ++m_count;
    ++m_used;
}

void FoldedNameSet::Reserve(std::size_t names, std::size_t bytes) {
    if (m_used != 0) {
        return;
    }
    std::size_t size = 64;
    while (2 * (names + 1) > size) {
        size *= 2;
    }
    m_slots.assign(size, kEmpty);
    m_names.reserve(names);
    m_bytes.reserve(bytes);
}

void FoldedNameSet::Grow() {
    // Rebuilt at most a quarter full, erased slots dropped on the way.
    std::size_t size = 64;
    while (4 * (m_count + 1) > size) {
        size *= 2;
    }
    std::vector<std::uint32_t> old(size, kEmpty);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const std::uint32_t held : old) {
        if (held == kEmpty || held == kErased) {
            continue;
        }
        std::size_t slot = FoldedHash(KeyOf(m_names[held - 2])) & mask;
        while (m_slots[slot] != kEmpty) {
            slot = (slot + 1) & mask;
        }
        m_slots[slot] = held;
    }
    m_used = m_count;
}

}  // namespace platform
