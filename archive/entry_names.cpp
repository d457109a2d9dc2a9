#include "archive/entry_names.h"

#include <algorithm>
#include <memory>

#include "archive/entry_renames.h"
#include "archive/unicode_path_field.h"
#include "platform/ascii_fold.h"
#include "platform/bounded_string.h"
#include "platform/faithful_name_bytes.h"
#include "platform/installed_name_converter.h"
#include "platform/name_converter.h"
#include "platform/settings.h"

namespace archive {
namespace {

// The position just after the last '\' that is a character of its own, or 0.
std::size_t AfterLastSeparator(std::string_view text, std::uint32_t codePage) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t after = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = platform::NameCharLength(bytes + i, text.size() - i, codePage);
        if (n == 1 && bytes[i] == '\\') {
            after = i + 1;
        }
        i += n;
    }
    return after;
}

// True when the last character of `text` is the single byte '\' or '/'.
bool EndsInSeparator(std::string_view text, std::uint32_t codePage) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    std::size_t last = 0;
    while (i < text.size()) {
        last = i;
        i += platform::NameCharLength(bytes + i, text.size() - i, codePage);
    }
    return i - last == 1 && (bytes[last] == '\\' || bytes[last] == '/');
}

// Walks a NUL-terminated name character by character: which bytes are trail bytes.
class CharacterWalk {
  public:
    CharacterWalk(const char* text, std::uint32_t codePage)
        : m_text(reinterpret_cast<const unsigned char*>(text)), m_codePage(codePage) {}

    // The byte at `i`, folded unless it is part of a two-byte character; call with i = 0, 1, ...
    int FoldedAt(std::size_t i) {
        const unsigned char byte = m_text[i];
        if (i < m_nextStart) {
            return byte;  // the trail byte of the character before
        }
        // A trail byte is never NUL, so the two bytes looked at are always readable.
        const std::size_t n = byte == 0 ? 1 : platform::NameCharLength(m_text + i, 2, m_codePage);
        m_nextStart = i + n;
        return n == 1 ? platform::FoldAscii(byte) : byte;
    }

  private:
    const unsigned char* m_text;
    std::uint32_t m_codePage;
    std::size_t m_nextStart = 0;
};

}  // namespace

std::vector<std::string> FolderPartsOfEntryName(std::string_view name, std::uint32_t codePage) {
    std::string whole(name);
    std::replace(whole.begin(), whole.end(), '/', '\\');
    std::string_view rest(whole);
    if (rest.size() >= 3 && rest[1] == ':' && rest[2] == '\\') {
        rest.remove_prefix(3);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(rest.data());
    std::vector<std::string> parts;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < rest.size()) {
        const std::size_t n = platform::NameCharLength(bytes + i, rest.size() - i, codePage);
        if (n == 1 && bytes[i] == '\\') {
            const std::string_view part = rest.substr(start, i - start);
            if (!part.empty() && part != "." && part != "..") {
                parts.emplace_back(part);
            }
            start = i + 1;
        }
        i += n;
    }
    // What follows the last separator is the base name, no folder.
    return parts;
}

std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name, std::uint32_t codePage) {
    const std::size_t length = platform::BoundedLength(std::span<const char>(name));
    if (length == 0 || length == name.size()) {
        // An unterminated buffer is never read past its end; the readers always terminate it.
        return std::nullopt;
    }
    const std::string_view whole(name.data(), length);
    // No two-byte character of any name code page is made of bytes below 0x80: in such a name
    // every byte is a character of its own, and no walk is needed to tell separators apart.
    const bool singleBytes = platform::IsAscii(whole);
    if (singleBytes ? whole.back() == '\\' || whole.back() == '/'
                    : EndsInSeparator(whole, codePage)) {
        return std::nullopt;
    }
    // '/' is never a trail byte, so every '/' is a separator.
    std::replace(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), '/', '\\');

    std::string_view rest(name.data(), length);
    if (rest.size() >= 3 && rest[1] == ':' && rest[2] == '\\') {
        rest.remove_prefix(3);
    }
    while (!rest.empty() && rest.front() == '\\') {
        rest.remove_prefix(1);
    }
    if (!singleBytes) {
        rest.remove_prefix(AfterLastSeparator(rest, codePage));
    } else if (const std::size_t cut = rest.rfind('\\'); cut != std::string_view::npos) {
        rest.remove_prefix(cut + 1);
    }
    if (rest.empty() || rest == "." || rest == ".." || rest.size() > kMaxBaseNameBytes) {
        return std::nullopt;
    }
    return rest;
}

std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name) {
    return BaseNameOfEntryName(name, platform::AnsiCodePage());
}

std::optional<std::string_view> EntryBaseName(unzFile zip, EntryNameBuffer& name,
                                              std::uint32_t codePage) {
    ReadCurrentEntryName(zip, name);
    return BaseNameOfEntryName(name, codePage);
}

std::optional<std::string_view> EntryBaseName(unzFile zip, EntryNameBuffer& name) {
    return EntryBaseName(zip, name, platform::AnsiCodePage());
}

std::uint32_t ReadEntryName(unzFile zip, EntryNameScratch& scratch, std::uint32_t archiveCodePage) {
    EntryNameBuffer& name = scratch.name;
    unz_file_info info{};
    if (!scratch.extra) {
        scratch.extra = std::make_unique_for_overwrite<char[]>(kStoredNameBytes);
    }
    if (unzGetCurrentFileInfo(zip, &info, name.data(), static_cast<uLong>(name.size() - 1),
                              scratch.extra.get(), static_cast<uLong>(kStoredNameBytes), nullptr,
                              0) != UNZ_OK) {
        name[0] = '\0';
        return archiveCodePage;
    }
    const std::size_t length = std::min<std::size_t>(info.size_filename, name.size() - 1);
    name[length] = '\0';
    // The stored name, terminated, for the lookups that meet the entry by it too.
    scratch.stored.assign(name.data(), length + 1);
    if ((info.flag & kUtf8NameFlag) != 0) {
        return platform::kUtf8CodePage;
    }
    const std::string_view extra(scratch.extra.get(),
                                 std::min<std::size_t>(info.size_file_extra, kStoredNameBytes));
    if (const auto path = UnicodePathOf(extra, std::string_view(name.data(), length))) {
        const std::size_t n = std::min(path->size(), name.size() - 1);
        std::copy_n(path->data(), n, name.data());
        name[n] = '\0';
        return platform::kUtf8CodePage;
    }
    scratch.stored.clear();
    return archiveCodePage;
}

std::optional<std::string_view> EntryBaseName(unzFile zip, EntryNameScratch& scratch,
                                              std::uint32_t archiveCodePage,
                                              std::uint32_t& codePage) {
    codePage = ReadEntryName(zip, scratch, archiveCodePage);
    return BaseNameOfEntryName(scratch.name, codePage);
}

std::uint32_t LookupFormOf(std::string_view baseName, std::uint32_t codePage, std::string& bytes) {
    platform::NameConverter* names = platform::InstalledNameConverter();
    const std::u16string wide =
        names != nullptr ? names->ToName(baseName, codePage) : std::u16string();
    return platform::LookupNameBytes(wide, platform::kNameBytes, bytes);
}

std::string_view RequestBaseName(std::string_view name, std::uint32_t codePage) {
    return name.substr(AfterLastSeparator(name, codePage));
}

int CompareNoCase(const char* left, const char* right, std::uint32_t codePage) {
    CharacterWalk l(left, codePage);
    CharacterWalk r(right, codePage);
    for (std::size_t i = 0;; ++i) {
        const int difference = l.FoldedAt(i) - r.FoldedAt(i);
        if (difference != 0 || left[i] == '\0') {
            return difference;
        }
    }
}

int CompareNoCase(const char* left, const char* right) {
    return CompareNoCase(left, right, platform::AnsiCodePage());
}

std::string FoldedName(std::string_view name, std::uint32_t codePage) {
    std::string folded(name);
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    std::size_t i = 0;
    while (i < name.size()) {
        const std::size_t n = platform::NameCharLength(bytes + i, name.size() - i, codePage);
        if (n == 1) {
            folded[i] = static_cast<char>(platform::FoldAscii(bytes[i]));
        }
        i += n;
    }
    return folded;
}

int FindEntryByBaseName(unzFile zip, const char* name, std::uint32_t* leafCodePage) {
    const std::uint32_t codePage = platform::AnsiCodePage();
    const std::string wanted(RequestBaseName(std::string_view(name), codePage));
    int result = 1;
    auto scratch = std::make_unique_for_overwrite<EntryNameScratch>();
    std::string form;
    do {
        std::uint32_t own = codePage;
        if (const auto base = EntryBaseName(zip, *scratch, codePage, own)) {
            // An entry in a code page of its own is met in its stored bytes too.
            std::uint32_t leaf = own;
            result = CompareNoCase(wanted.c_str(), base->data(), codePage);
            if (result != 0 && own != codePage) {
                leaf = LookupFormOf(*base, own, form);
                result = CompareNoCase(wanted.c_str(), form.c_str(), codePage);
            }
            if (result != 0 && !scratch->stored.empty()) {
                // The stored name cut by the archive's code page, as every entry was met before
                // entries had code pages of their own.
                leaf = codePage;
                const auto stored = BaseNameOfEntryName(scratch->stored, codePage);
                result = stored ? CompareNoCase(wanted.c_str(), stored->data(), codePage) : 1;
            }
            if (result == 0) {
                if (leafCodePage != nullptr) {
                    *leafCodePage = leaf;
                }
                return 0;
            }
        }
    } while (unzGoToNextFile(zip) == UNZ_OK);
    // No entry has that base name of its own: it may be the name that an entry sharing its base
    // name with an earlier one was given.
    if (!EntryRenames::MayBeGiven(wanted)) {
        return result;
    }
    std::uint32_t given = codePage;
    const std::optional<std::size_t> position =
        EntryRenames::OfZip(zip, codePage).PositionOf(wanted, &given);
    if (!position || unzGoToFirstFile(zip) != UNZ_OK) {
        return 1;
    }
    for (std::size_t i = 0; i < *position; ++i) {
        if (unzGoToNextFile(zip) != UNZ_OK) {
            return 1;
        }
    }
    if (leafCodePage != nullptr) {
        // The given name, in the bytes the request met it in.
        *leafCodePage = given;
    }
    return 0;
}

}  // namespace archive
