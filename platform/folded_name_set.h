#pragma once

// A case-insensitive map of the names in one host directory (ASCII letters folded, as
// ascii_fold.h folds them) to the spelling each is stored under: the index of a directory that
// a batch of file creations consults. The key is the name a file is known by, the spelling the
// host name it has, the same bytes unless the host name was shortened. Both are kept one after
// another in one buffer and found through an open-addressed table, about a third of what a map
// of strings costs, several megabytes for a directory of a hundred thousand names. Each slot
// carries 32 bits of its key's hash beside the name's position, so a probe reads a name's bytes
// only when those match (one cache line for a name that is not kept), and the table grows
// without reading any name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FoldedNameSet {
  public:
    // What one probe for a key found: the spelling kept for a key that folds alike, or where
    // the key would go. Locate, then InsertAt with nothing kept or erased in between, probes
    // once where Find and then Insert probe twice.
    class Lookup {
      public:
        const std::optional<std::string_view>& Spelling() const { return m_spelling; }

      private:
        friend class FoldedNameSet;
        std::optional<std::string_view> m_spelling;
        std::uint32_t m_tag = 0;
        std::size_t m_slot = 0;      // the key's slot, or the free one it would take
        std::uint64_t m_change = 0;  // the set's change count when it was looked up
    };

    // The spelling kept for the key that folds like `key`, if any.
    std::optional<std::string_view> Find(std::string_view key) const;
    // Starts fetching the memory that looking up `key` begins with, for a caller that knows the
    // key well before it looks it up. Changes nothing.
    void Prefetch(std::string_view key) const;
    Lookup Locate(std::string_view key) const;
    // Keeps `key` with `spelling` unless a key that folds alike is kept already; true when it
    // was added.
    bool Insert(std::string_view key, std::string_view spelling);
    // The same for the `key` that `at` looked up (Locate): where the set has not changed since,
    // without probing again.
    bool InsertAt(const Lookup& at, std::string_view key, std::string_view spelling);
    // Keeps `spelling` for the key that folds like `key`, added if there is none.
    void Respell(std::string_view key, std::string_view spelling);
    // Forgets the key that folds like `key`.
    void Erase(std::string_view key);
    std::size_t size() const { return m_count; }
    // Room for `names` keys of `bytes` bytes together (spellings included) before the first
    // key is kept, so that filling the set moves none of its buffers.
    void Reserve(std::size_t names, std::size_t bytes);

  private:
    struct Name {
        std::uint32_t keyOffset;
        std::uint32_t keyLength;
        std::uint32_t spellingOffset;  // the key's own bytes when the spelling is the same
        std::uint32_t spellingLength;
    };
    struct Slot {
        std::uint32_t held;  // kEmpty, kErased, or a name's position plus 2
        std::uint32_t tag;   // 32 bits of the key's hash; its low bits pick the first slot
    };
    static constexpr std::uint32_t kEmpty = 0;
    static constexpr std::uint32_t kErased = 1;

    std::string_view Bytes(std::uint32_t offset, std::uint32_t length) const {
        return std::string_view(m_bytes).substr(offset, length);
    }
    std::string_view KeyOf(const Name& name) const { return Bytes(name.keyOffset, name.keyLength); }
    std::string_view SpellingOf(const Name& name) const {
        return Bytes(name.spellingOffset, name.spellingLength);
    }
    Name Keep(std::string_view key, std::string_view spelling);
    // The first empty slot on the way of `tag`: where a key goes once the table has grown.
    std::size_t EmptySlotFor(std::uint32_t tag) const;
    void Grow();

    std::string m_bytes;
    std::vector<Name> m_names;
    // A power of two, at most half full counting erased slots.
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
    std::size_t m_used = 0;  // slots not empty, erased ones included
    // Counts every change of the slots, so that a stale Lookup is looked up again.
    std::uint64_t m_change = 0;
};

}  // namespace platform
