#include "platform/folded_name_set.h"

#include "platform/ascii_fold.h"

namespace platform {
namespace {

// FNV-1a over the folded bytes, then a final mix: FNV's low bits depend only on the inputs' low
// bits, and the table is indexed by the low bits, so names that differ in one digit would pile
// up in neighbouring slots.
std::uint32_t FoldedTag(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash = (hash ^ FoldAscii(static_cast<unsigned char>(c))) * 1099511628211ull;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

}  // namespace

FoldedNameSet::Lookup FoldedNameSet::Locate(std::string_view key) const {
    Lookup at;
    at.m_tag = FoldedTag(key);
    at.m_slot = kNoSlot;
    at.m_change = m_change;
    if (m_slots.empty()) {
        return at;
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = at.m_tag & mask;; slot = (slot + 1) & mask) {
        const Slot held = m_slots[slot];
        if (held.held == kEmpty) {
            if (at.m_slot == kNoSlot) {
                at.m_slot = slot;
            }
            return at;
        }
        if (held.held == kErased) {
            // The first erased slot on the way is where the key would go, if it is not further on.
            if (at.m_slot == kNoSlot) {
                at.m_slot = slot;
            }
            continue;
        }
        if (held.tag == at.m_tag) {
            const Name& name = m_names[held.held - 2];
            if (EqualsNoCaseAscii(KeyOf(name), key)) {
                at.m_spelling = SpellingOf(name);
                at.m_slot = slot;
                return at;
            }
        }
    }
}

void FoldedNameSet::Prefetch(std::string_view key) const {
    if (!m_slots.empty()) {
        __builtin_prefetch(&m_slots[FoldedTag(key) & (m_slots.size() - 1)]);
    }
}

std::optional<std::string_view> FoldedNameSet::Find(std::string_view key) const {
    return Locate(key).m_spelling;
}

bool FoldedNameSet::Insert(std::string_view key, std::string_view spelling) {
    return InsertAt(Locate(key), key, spelling);
}

bool FoldedNameSet::InsertAt(const Lookup& at, std::string_view key, std::string_view spelling) {
    if (at.m_change != m_change) {
        return Insert(key, spelling);
    }
    if (at.m_spelling) {
        return false;
    }
    std::size_t slot = at.m_slot;
    if (slot == kNoSlot || m_slots[slot].held == kEmpty) {
        if (2 * (m_used + 1) > m_slots.size()) {
            Grow();
            slot = EmptySlotFor(at.m_tag);
        }
        ++m_used;
    }
    m_names.push_back(Keep(key, spelling));
    m_slots[slot] = Slot{static_cast<std::uint32_t>(m_names.size() + 1), at.m_tag};
    ++m_count;
    ++m_change;
    return true;
}

void FoldedNameSet::Respell(std::string_view key, std::string_view spelling) {
    const Lookup at = Locate(key);
    if (at.m_spelling) {
        // The old bytes stay in the buffer unused; respelling is rare (several spellings of one
        // name in a directory).
        m_names[m_slots[at.m_slot].held - 2] = Keep(key, spelling);
        return;
    }
    InsertAt(at, key, spelling);
}

void FoldedNameSet::Erase(std::string_view key) {
    const Lookup at = Locate(key);
    if (at.m_spelling) {
        m_slots[at.m_slot].held = kErased;
        --m_count;
        ++m_change;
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

std::size_t FoldedNameSet::EmptySlotFor(std::uint32_t tag) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = tag & mask;
    while (m_slots[slot].held != kEmpty) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void FoldedNameSet::Reserve(std::size_t names, std::size_t bytes) {
    if (m_used != 0) {
        return;
    }
    std::size_t size = 64;
    while (2 * (names + 1) > size) {
        size *= 2;
    }
    m_slots.assign(size, Slot{kEmpty, 0});
    m_names.reserve(names);
    m_bytes.reserve(bytes);
    ++m_change;
}

void FoldedNameSet::Grow() {
    // Rebuilt at most a quarter full, erased slots dropped on the way; each key's slot follows
    // from its tag alone.
    std::size_t size = 64;
    while (4 * (m_count + 1) > size) {
        size *= 2;
    }
    std::vector<Slot> old(size, Slot{kEmpty, 0});
    old.swap(m_slots);
    for (const Slot held : old) {
        if (held.held != kEmpty && held.held != kErased) {
            m_slots[EmptySlotFor(held.tag)] = held;
        }
    }
    m_used = m_count;
    ++m_change;
}

}  // namespace platform
