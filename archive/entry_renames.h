#pragma once

// Every file entry of an archive is a file of its own and a row of its own, even where entries
// share a base name: entries whose base names, as their rows show them, compare equal (the same
// name, or ASCII letters in another case) are told apart by number. A base name is the entry's
// own name's (the Unicode Path field's, where one matches), in its own code page (UTF-8 for a
// name that says so), so that a name read in UTF-8 and one in the archive's code page are one
// name when they show as one, and two names whose stored bytes agree but show apart are two. The
// first in central-directory order keeps its base name; each later one is named "stem (2).ext",
// "stem (3).ext", ... (the number before the extension), the lowest number whose name compares
// equal to no base name of the archive and to no name given before it. An archive without such
// entries renames nothing, so its names, and every search by them, stay exactly as they are.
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
    // name code page `codePage`, or UTF-8 for the names that say they are UTF-8.
    static EntryRenames Of(const CentralDirectory& walked, std::uint32_t codePage);
    // The same for an open archive, read from its first entry to where minizip can go no
    // further, as every walk reads it; the archive is then left on some entry of it.
    static EntryRenames OfZip(unzFile zip, std::uint32_t codePage);

    // Whether no entry is renamed.
    bool empty() const { return m_renamed.empty(); }
    std::size_t size() const { return m_renamed.size(); }
    // The name that the entry at `position` goes by instead of its base name, in the code page
    // of the entry's own name; none when it keeps its own.
    std::optional<std::string_view> NameOf(std::size_t position) const;
    // The position of the entry whose given name compares equal to `baseName`, name bytes as a
    // listed name turns back into them (LookupFormOf); none when no entry was given that name.
    // `codePage`, when not null, gets the code page those bytes are in for that entry.
    std::optional<std::size_t> PositionOf(std::string_view baseName,
                                          std::uint32_t* codePage = nullptr) const;

    // Whether `name` has the form of a given name: " (", digits and ")" in it. A search for a
    // name without it never needs the renames.
    static bool MayBeGiven(std::string_view name);

  private:
    class Builder;
    struct Renamed {
        std::uint32_t position;
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        // The bytes a lookup meets the given name in, and their code page: the name itself where
        // it is in the archive's code page.
        std::uint32_t lookupOffset;
        std::uint32_t lookupLength;
        std::uint32_t lookupCodePage;
    };
    std::string_view Name(const Renamed& renamed) const {
        return std::string_view(m_names).substr(renamed.nameOffset, renamed.nameLength);
    }
    std::string_view LookupName(const Renamed& renamed) const {
        return std::string_view(m_names).substr(renamed.lookupOffset, renamed.lookupLength);
    }

    std::vector<Renamed> m_renamed;  // in the order of their positions
    std::string m_names;
    std::uint32_t m_codePage = 0;
};

}  // namespace archive
