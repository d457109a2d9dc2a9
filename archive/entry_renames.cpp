#include "archive/entry_renames.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

#include "archive/central_directory.h"
#include "archive/entry_names.h"
#include "archive/zip_handle.h"
#include "platform/ascii_fold.h"
#include "platform/code_pages.h"
#include "platform/installed_name_converter.h"
#include "platform/name_converter.h"
#include "platform/text_utf.h"

namespace archive {
namespace {

// The folded names of one archive, each once: an open-addressed table over one buffer, a few
// dozen bytes a name, so that a walk of a million entries is told apart in some megabytes.
class FoldedNames {
  public:
    void Reserve(std::size_t names, std::size_t bytes) {
        m_names.reserve(names);
        m_bytes.reserve(bytes);
        std::size_t size = 64;
        while (size < 2 * (names + 1)) {
            size *= 2;
        }
        m_slots.assign(size, Slot{});
    }

    // Adds `folded` unless it is held already; true when it was added.
    bool Insert(std::string_view folded) {
        if (2 * (m_names.size() + 1) > m_slots.size()) {
            Grow();
        }
        const std::uint64_t hash = std::hash<std::string_view>{}(folded);
        const std::size_t slot = SlotOf(folded, hash);
        if (m_slots[slot].name != 0) {
            return false;
        }
        m_names.push_back({static_cast<std::uint32_t>(m_bytes.size()),
                           static_cast<std::uint32_t>(folded.size())});
        m_bytes.append(folded);
        m_slots[slot] = {static_cast<std::uint32_t>(m_names.size()), TagOf(hash)};
        return true;
    }

    // Holds `key(name)` in place of each name held, as Insert would have added them.
    template <typename Key>
    void Rekey(Key key) {
        std::string bytes;
        std::vector<Name> names;
        bytes.reserve(m_bytes.size());
        names.reserve(m_names.size());
        for (std::uint32_t held = 1; held <= m_names.size(); ++held) {
            const std::string rekeyed = key(NameAt(held));
            names.push_back({static_cast<std::uint32_t>(bytes.size()),
                             static_cast<std::uint32_t>(rekeyed.size())});
            bytes += rekeyed;
        }
        m_bytes.swap(bytes);
        m_names.swap(names);
        std::vector<Slot> slots(m_slots.size(), Slot{});
        m_slots.swap(slots);
        for (std::uint32_t held = 1; held <= m_names.size(); ++held) {
            const std::string_view name = NameAt(held);
            const std::uint64_t hash = std::hash<std::string_view>{}(name);
            m_slots[SlotOf(name, hash)] = {held, TagOf(hash)};
        }
    }

  private:
    struct Name {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct Slot {
        std::uint32_t name;  // the name's position plus one, 0 when empty
        std::uint32_t tag;   // the upper half of its hash
    };
    static std::uint32_t TagOf(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> 32);
    }
    std::string_view NameAt(std::uint32_t held) const {
        const Name& name = m_names[held - 1];
        return std::string_view(m_bytes).substr(name.offset, name.length);
    }
    std::size_t SlotOf(std::string_view folded, std::uint64_t hash) const {
        const std::size_t mask = m_slots.size() - 1;
        const std::uint32_t tag = TagOf(hash);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& at = m_slots[slot];
            if (at.name == 0 || (at.tag == tag && NameAt(at.name) == folded)) {
                return slot;
            }
        }
    }
    void Grow() {
        std::vector<Slot> slots(m_slots.empty() ? 64 : 2 * m_slots.size(), Slot{});
        m_slots.swap(slots);
        for (std::uint32_t held = 1; held <= m_names.size(); ++held) {
            const std::string_view name = NameAt(held);
            const std::uint64_t hash = std::hash<std::string_view>{}(name);
            m_slots[SlotOf(name, hash)] = {held, TagOf(hash)};
        }
    }

    std::string m_bytes;
    std::vector<Name> m_names;
    std::vector<Slot> m_slots;  // a power of two, at most half full
};

// The length of the longest start of `text` that ends between two characters of the name code
// page and is at most `limit` bytes long.
std::size_t WholeCharactersWithin(std::string_view text, std::size_t limit,
                                  std::uint32_t codePage) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = platform::NameCharLength(bytes + i, text.size() - i, codePage);
        if (i + n > limit) {
            break;
        }
        i += n;
    }
    return i;
}

// `base` numbered: " (number)" before its extension (from its last '.', unless that is its
// first byte), the stem cut between characters where the whole would be longer than a base name
// may be. '.' is never the trail byte of a two-byte character, so its last one is a character.
std::string Numbered(std::string_view base, std::uint32_t number, std::uint32_t codePage) {
    const std::string suffix = " (" + std::to_string(number) + ")";
    std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos || dot == 0 ||
        base.size() - dot + suffix.size() >= kMaxBaseNameBytes) {
        dot = base.size();
    }
    std::string_view stem = base.substr(0, dot);
    const std::string_view extension = base.substr(dot);
    const std::size_t room = kMaxBaseNameBytes - suffix.size() - extension.size();
    stem = stem.substr(0, WholeCharactersWithin(stem, room, codePage));
    std::string numbered;
    numbered.reserve(stem.size() + suffix.size() + extension.size());
    numbered.append(stem).append(suffix).append(extension);
    return numbered;
}

// What the base names of one archive are told apart by: two names compare equal exactly when
// their rows would show the same name, or one in another ASCII letter case. Within one code page
// that is CompareNoCase on the bytes; across code pages, the shown names in UTF-8 with their
// ASCII letters folded, read through the program's name converter (or one of its own).
class NameKeys {
  public:
    // `mixed`: names of more than one code page are compared.
    std::string Of(std::string_view base, std::uint32_t codePage, bool mixed) {
        if (!mixed || platform::IsAscii(base)) {
            return FoldedName(base, codePage);
        }
        if (m_names == nullptr) {
            m_names = platform::InstalledNameConverter();
            if (m_names == nullptr) {
                m_own = platform::NameConverter::Create();
                m_names = m_own.get();
            }
        }
        if (m_names == nullptr) {
            return FoldedName(base, codePage);
        }
        return FoldedName(platform::Utf16ToUtf8(m_names->ToName(base, codePage)),
                          platform::kUtf8CodePage);
    }

  private:
    platform::NameConverter* m_names = nullptr;
    std::unique_ptr<platform::NameConverter> m_own;
};

}  // namespace

// Takes the base names of a walk in its order and gives the later entries of each base name
// their numbers once every base name of the archive is known.
class EntryRenames::Builder {
  public:
    Builder(std::uint32_t codePage, std::size_t entries, std::size_t nameBytes)
        : m_codePage(codePage) {
        m_names.Reserve(entries, nameBytes);
    }

    // The next entry of the walk: its base name as its row shows it, in `own`, the code page of
    // the entry's name; none for an entry that every walk skips.
    void Add(std::optional<std::string_view> baseName, std::uint32_t own) {
        const auto position = static_cast<std::uint32_t>(m_next++);
        if (!baseName) {
            return;
        }
        if (!m_mixed && own != m_codePage && !platform::IsAscii(*baseName)) {
            // From here on names of two code pages are compared: the names held so far, all of
            // the archive's code page, as their rows show them too.
            m_mixed = true;
            m_names.Rekey(
                [this](std::string_view folded) { return m_keys.Of(folded, m_codePage, true); });
        }
        if (!m_names.Insert(m_keys.Of(*baseName, own, m_mixed))) {
            m_later.push_back({position, static_cast<std::uint32_t>(m_laterNames.size()),
                               static_cast<std::uint32_t>(baseName->size()), own});
            m_laterNames.append(*baseName);
        }
    }

    EntryRenames Finish() && {
        EntryRenames renames;
        renames.m_codePage = m_codePage;
        renames.m_renamed.reserve(m_later.size());
        // The number to try next for each base name, so that many entries of one name cost one
        // pass over the numbers, not one pass each.
        std::unordered_map<std::string, std::uint32_t> nextNumber;
        std::string lookup;
        for (const Later& later : m_later) {
            const std::string_view base =
                std::string_view(m_laterNames).substr(later.nameOffset, later.nameLength);
            std::uint32_t& number =
                nextNumber.try_emplace(m_keys.Of(base, later.codePage, m_mixed), 2).first->second;
            std::string name;
            do {
                name = Numbered(base, number++, later.codePage);
            } while (!m_names.Insert(m_keys.Of(name, later.codePage, m_mixed)));
            Renamed renamed{later.position,
                            static_cast<std::uint32_t>(renames.m_names.size()),
                            static_cast<std::uint32_t>(name.size()),
                            0,
                            0,
                            later.codePage};
            renames.m_names.append(name);
            // A name of its own code page is met in the bytes its listed form turns back into.
            renamed.lookupOffset = renamed.nameOffset;
            renamed.lookupLength = renamed.nameLength;
            if (later.codePage != m_codePage) {
                const std::uint32_t lookupCodePage = LookupFormOf(name, later.codePage, lookup);
                if (lookup != name) {
                    renamed.lookupCodePage = lookupCodePage;
                    renamed.lookupOffset = static_cast<std::uint32_t>(renames.m_names.size());
                    renamed.lookupLength = static_cast<std::uint32_t>(lookup.size());
                    renames.m_names.append(lookup);
                }
            }
            renames.m_renamed.push_back(renamed);
        }
        return renames;
    }

  private:
    // An entry whose base name an earlier entry has, with that name's code page.
    struct Later {
        std::uint32_t position;
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        std::uint32_t codePage;
    };

    std::uint32_t m_codePage;
    std::size_t m_next = 0;
    // Whether a name of another code page than the archive's has been met; the names are then
    // told apart as their rows show them.
    bool m_mixed = false;
    NameKeys m_keys;
    FoldedNames m_names;
    std::vector<Later> m_later;
    std::string m_laterNames;
};

EntryRenames EntryRenames::Of(const CentralDirectory& walked, std::uint32_t codePage) {
    Builder builder(codePage, walked.size(), walked.NameBytes());
    std::string name;
    for (const CentralDirectory::Entry& entry : walked) {
        // A terminated copy, which the base-name rule rewrites in place.
        name.assign(walked.OwnNameOf(entry));
        name.push_back('\0');
        const std::uint32_t own = walked.HasOwnUtf8Name(entry) ? platform::kUtf8CodePage : codePage;
        builder.Add(BaseNameOfEntryName(name, own), own);
    }
    return std::move(builder).Finish();
}

EntryRenames EntryRenames::OfZip(unzFile zip, std::uint32_t codePage) {
    Builder builder(codePage, 0, 0);
    if (unzGoToFirstFile(zip) == UNZ_OK) {
        auto scratch = std::make_unique_for_overwrite<EntryNameScratch>();
        do {
            std::uint32_t own = codePage;
            const auto base = EntryBaseName(zip, *scratch, codePage, own);
            builder.Add(base, own);
        } while (unzGoToNextFile(zip) == UNZ_OK);
    }
    return std::move(builder).Finish();
}

std::optional<std::string_view> EntryRenames::NameOf(std::size_t position) const {
    if (m_renamed.empty()) {
        return std::nullopt;
    }
    const auto found = std::lower_bound(
        m_renamed.begin(), m_renamed.end(), position,
        [](const Renamed& renamed, std::size_t wanted) { return renamed.position < wanted; });
    if (found == m_renamed.end() || found->position != position) {
        return std::nullopt;
    }
    return Name(*found);
}

std::optional<std::size_t> EntryRenames::PositionOf(std::string_view baseName,
                                                    std::uint32_t* codePage) const {
    if (m_renamed.empty()) {
        return std::nullopt;
    }
    const std::string wanted = FoldedName(baseName, m_codePage);
    for (const Renamed& renamed : m_renamed) {
        if (renamed.lookupLength == wanted.size() &&
            FoldedName(LookupName(renamed), m_codePage) == wanted) {
            if (codePage != nullptr) {
                *codePage = renamed.lookupCodePage;
            }
            return renamed.position;
        }
    }
    return std::nullopt;
}

bool EntryRenames::MayBeGiven(std::string_view name) {
    for (std::size_t open = name.find(" ("); open != std::string_view::npos;
         open = name.find(" (", open + 1)) {
        std::size_t i = open + 2;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') {
            ++i;
        }
        if (i > open + 2 && i < name.size() && name[i] == ')') {
            return true;
        }
    }
    return false;
}

}  // namespace archive
