#pragma once

// What one walk of an archive's central directory tells an open of it: each entry's stored
// name (and the UTF-8 name of its Info-ZIP Unicode Path field, where one matches), its flags and
// the parts of its record that the listing reads, in central-directory order. The open flow reads
// it once, and the choice of the name code page, the placeholders and the listing's index all come
// from that one walk instead of walking again each.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/progress_observer.h"

namespace archive {

class CentralDirectory {
  public:
    // Thirty-two bytes an entry, so that an open of a million entries holds its walk in a few
    // dozen megabytes. The sizes are those of the ZIP64 extra field where the record leaves them
    // to it.
    struct Entry {
        std::uint32_t nameOffset;
        std::uint16_t nameLength;  // stored names are read into 64 KiB, terminator included
        std::uint16_t flag;        // the general-purpose flag bits
        std::uint32_t dosDate;
        std::uint64_t compressedSize;
        std::uint64_t uncompressedSize;
    };

    // Walks the archive at `devicePath` as every walk does: opened at its first entry, then
    // entry by entry until minizip can go no further. None when it cannot be opened or has no
    // first entry (OpenZipAtFirstEntry), and also when its names together exceed 4 GiB: either
    // way the operations that would have used the walk walk on their own. A record that cannot
    // be read gives an entry with an empty name, which every walk skips. `progress` hears of
    // the walk now and then (FilesProgress) and may stop it, which gives none as well.
    static std::optional<CentralDirectory> Read(const char16_t* devicePath,
                                                ProgressObserver* progress = nullptr);

    std::size_t size() const { return m_entries.size(); }
    const Entry& operator[](std::size_t i) const { return m_entries[i]; }
    // The stored name as ReadCurrentEntryName gives it (cut to the name buffer).
    std::string_view NameOf(const Entry& entry) const {
        return std::string_view(m_names).substr(entry.nameOffset, entry.nameLength);
    }
    // The UTF-8 name of the entry's Unicode Path field, when its CRC-32 is the stored name's.
    std::optional<std::string_view> UnicodePathOf(const Entry& entry) const;
    // Whether the entry's name says itself that it is UTF-8 (flag bit 11, or such a field),
    // whatever the archive's other names are.
    bool HasOwnUtf8Name(const Entry& entry) const {
        return (entry.flag & 0x0800) != 0 || (!m_paths.empty() && UnicodePathOf(entry));
    }
    // The name the operations read: the Unicode Path field's, else the stored one.
    std::string_view OwnNameOf(const Entry& entry) const {
        const std::optional<std::string_view> path =
            m_paths.empty() ? std::nullopt : UnicodePathOf(entry);
        return path ? *path : NameOf(entry);
    }
    // The bytes of every stored name together.
    std::size_t NameBytes() const { return m_names.size(); }
    // Why the archive must not be opened although it walks, in words for a trace line: the local
    // data of two entries overlap (many records pointing at one entry's data are a classic bomb,
    // gigabytes from a few kilobytes), or an entry's data runs into the central directory.
    // None for a sound archive. Offsets and sizes that a record leaves to its ZIP64 extra field
    // are read from there; a record whose field lacks them is not checked.
    const std::optional<std::string>& Refusal() const { return m_refusal; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

  private:
    // An entry's Unicode Path name, in m_names; the entries in walk order.
    struct Path {
        std::uint32_t entry;
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::string m_names;
    std::vector<Entry> m_entries;
    std::optional<std::string> m_refusal;
    std::vector<Path> m_paths;
};

}  // namespace archive
