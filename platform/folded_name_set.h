#pragma once

// A case-insensitive map of the names in one host directory (ASCII letters folded, as
// ascii_fold.h folds them) to the spelling each is stored under: the index of a directory that
// a batch of file creations consults. The key is the name a file is known by, the spelling the
// host name it has, the same bytes unless the host name was shortened. Both are kept one after
// another in one buffer and found through an open-addressed table, about a third of what a map
// of strings costs, several megabytes for a directory of a hundred thousand names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FoldedNameSet {
  public:
    // The spelling kept for the key that folds like `key`, if any.
    std::optional<std::string_view> Find(std::string_view key) const;
    // Keeps `key` with `spelling` unless a key that folds alike is kept already; true when it
    // was added.
    bool Insert(std::string_view key, std::string_view spelling);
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
    static constexpr std::uint32_t kEmpty = 0;
    static constexpr std::uint32_t kErased = 1;  // slots hold a name's position plus 2

    std::string_view Bytes(std::uint32_t offset, std::uint32_t length) const {
        return std::string_view(m_bytes).substr(offset, length);
    }
    std::string_view KeyOf(const Name& name) const { return Bytes(name.keyOffset, name.keyLength); }
    // The slot that holds a key folding like `key`, or none.
    std::optional<std::size_t> SlotOf(std::string_view key) const;
    Name Keep(std::string_view key, std::string_view spelling);
    void Add(std::string_view key, std::string_view spelling);
    void Grow();

    std::string m_bytes;
    std::vector<Name> m_names;
    // A power of two, at most half full counting erased slots.
    std::vector<std::uint32_t> m_slots;
    std::size_t m_count = 0;
    std::size_t m_used = 0;  // slots not empty, erased ones included
};

}  // namespace platform
