#pragma once

// Every file entry of an archive is a file of its own and a row of its own, even where entries
// share a base name: entries whose base names compare equal (CompareNoCase: the same bytes, or
// ASCII letters in another case) are told apart by number. The first in central-directory order
// keeps its base name; each later one is named "stem (2).ext", "stem (3).ext", ... (the number
// before the extension), the lowest number whose name compares equal to no base name of the
// archive and to no name given before it. An archive without such entries renames nothing, so
// its names, and every search by them, stay exactly as they are.
//
// Entries are counted by their position in the walk of the central directory, the entries that
// every walk skips (folders, empty names) included.

#include <minizip/unzip.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

class CentralDirectory;

class EntryRenames {
  public:
    // The renames of the entries of a walk made earlier, whose names are cut and compared in the
    // name code page `codePage`.
    static EntryRenames Of(const CentralDirectory& walked, std::uint32_t codePage);
    // The same for an open archive, read from its first entry to where minizip can go no
    // further, as every walk reads it; the archive is then left on some entry of it.
    static EntryRenames OfZip(unzFile zip, std::uint32_t codePage);

    // Whether no entry is renamed.
    bool empty() const { return m_renamed.empty(); }
    std::size_t size() const { return m_renamed.size(); }
    // The name that the entry at `position` goes by instead of its base name; none when it keeps
    // its own.
    std::optional<std::string_view> NameOf(std::size_t position) const;
    // The position of the entry whose given name compares equal to `baseName`; none when no
    // entry was given that name.
    std::optional<std::size_t> PositionOf(std::string_view baseName) const;

    // Whether `name` has the form of a given name: " (", digits and ")" in it. A search for a
    // name without it never needs the renames.
    static bool MayBeGiven(std::string_view name);

  private:
    class Builder;
    struct Renamed {
        std::uint32_t position;
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
    };
    std::string_view Name(const Renamed& renamed) const {
        return std::string_view(m_names).substr(renamed.nameOffset, renamed.nameLength);
    }

    std::vector<Renamed> m_renamed;  // in the order of their positions
    std::string m_names;
    std::uint32_t m_codePage = 0;
};

}  // namespace archive
