#pragma once

// The records of an archive's file entries by base name, from one walk of its central
// directory, so that a listing looks every workspace file up without walking again. Only what a
// row needs is kept: a hundred thousand entries cost a few megabytes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/central_directory.h"

namespace workspace {

class EntryRecordIndex {
  public:
    // What the listing reads of an entry's record: the sizes (those of a ZIP64 field where the
    // record leaves them to it) and the decoded date (month as stored); all zero for a record
    // that could not be read.
    struct Record {
        std::uint64_t compressedSize = 0;
        std::uint64_t uncompressedSize = 0;
        std::uint16_t year = 0;
        std::uint8_t month = 0;
        std::uint8_t day = 0;
    };

    // Walks the archive at the device path `archivePath` once. None when the archive cannot be
    // opened or has no first entry, the cases in which a lookup by name reports that the
    // archive cannot be opened.
    static std::optional<EntryRecordIndex> Build(const char16_t* archivePath);
    // The index of a walk already made, in the current name code page.
    static EntryRecordIndex Of(const archive::CentralDirectory& walked);

    // The record that a lookup of `nameBytes` by base name gives: that of the first entry in
    // central-directory order whose base name (or the name it was given for sharing its base
    // name with an earlier entry, entry_renames.h) equals the part of `nameBytes` after its
    // last '\', folded as the name comparison folds. Null when no entry matches.
    const Record* Find(std::string_view nameBytes) const;

    // Where a run of lookups stands, for Find below. A listing looks names up in name order,
    // which is often the order of the archive's entries too: while one lookup finds the entry
    // after the one the last found, the next tries the entry after that first, before the
    // slots, and keeps clear of the slots' cache misses.
    struct Run {
        std::uint32_t next = 0;  // the entry after the last one found
        bool following = false;  // the last lookup found the entry after the one before it
    };
    // The same record as Find(nameBytes), which is never another: no two entries of the index
    // have one name.
    const Record* Find(std::string_view nameBytes, Run& run) const;

    std::size_t size() const { return m_entries.size(); }

  private:
    struct Entry {
        std::uint32_t nameOffset;  // the folded base name (FoldedName), in m_names
        std::uint32_t nameLength;
        Record record;
    };

    // Adds `entry` under `baseName` unless an earlier entry has it.
    void Add(std::string_view baseName, const archive::CentralDirectory::Entry& entry);
    std::string_view NameOf(const Entry& entry) const {
        return std::string_view(m_names).substr(entry.nameOffset, entry.nameLength);
    }
    // Open addressing over m_entries. A slot keeps the upper half of its name's hash beside the
    // entry, so that a probe reads an entry and its name only when the halves agree: a lookup
    // touches its slots' line and, on a hit, the one entry it finds.
    struct Slot {
        std::uint32_t entry;  // the entry's position plus one, 0 when empty
        std::uint32_t tag;
    };
    static std::uint64_t HashOf(std::string_view folded) {
        return std::hash<std::string_view>{}(folded);
    }
    // The low half of a hash picks the slot; the high half is the tag.
    static std::uint32_t TagOf(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> 32);
    }
    std::size_t HomeSlot(std::uint64_t hash) const {
        return static_cast<std::size_t>(((hash & 0xFFFFFFFFu) * m_slots.size()) >> 32);
    }
    // Whether `entries` fit `slotCount` slots at most three quarters full: the tags keep probes
    // cheap at that load, which needs a third fewer slots than half full would.
    static bool Fits(std::size_t entries, std::size_t slotCount) {
        return 4 * entries <= 3 * slotCount;
    }
    // The slot that holds `folded` (whose hash is `hash`), or the empty slot where it would go.
    std::size_t SlotOf(std::string_view folded, std::uint64_t hash) const;
    // Empty slots enough for `entries` without growing; only before the first Add.
    void ReserveSlots(std::size_t entries);
    void Grow();

    std::string m_names;
    std::vector<Entry> m_entries;
    // At most three quarters full.
    std::vector<Slot> m_slots;
    // The name code page of the walk, in which names are cut and folded.
    std::uint32_t m_codePage = 0;
};

}  // namespace workspace
