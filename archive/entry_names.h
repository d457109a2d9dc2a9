#pragma once

// The name rules of the archive operations: entries are addressed by base name only, and two
// base names match when they differ at most in the letter case of ASCII letters. The rules step
// over the two-byte characters of the name code page (the platform's ANSI code page, read once
// by each caller that walks): a trail byte 0x5C is never a separator, and a trail byte 'a' never
// matches 'A'.

#include <minizip/unzip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/zip_handle.h"

namespace archive {

// Base names this long or longer are skipped: no output path of 260 bytes could hold one.
inline constexpr std::size_t kMaxBaseNameBytes = 259;

// The base name of a stored entry name, computed in place in `name` (a NUL-terminated buffer):
// none for an empty name or a folder (its last character '\' or '/'); otherwise '/' becomes
// '\', a drive prefix "X:\" and leading backslashes are dropped, and what follows the last '\'
// remains. A base name that is empty, "." or "..", or longer than kMaxBaseNameBytes is none as
// well: every walk skips it as it skips a folder. The result points into `name` and is
// NUL-terminated there.
std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name, std::uint32_t codePage);
std::optional<std::string_view> BaseNameOfEntryName(std::span<char> name);

// The folders of a stored entry name that an extraction keeping folders makes, outermost first:
// the name is read as BaseNameOfEntryName reads it ('/' as '\', no drive prefix, no leading
// '\', two-byte characters stepped over), and of the parts before its base name those that are
// empty, "." or ".." are dropped, so that no folder leads out of the output folder. Empty for a
// name without folders.
std::vector<std::string> FolderPartsOfEntryName(std::string_view name, std::uint32_t codePage);

// Reads the current entry's name into `name` and applies BaseNameOfEntryName.
std::optional<std::string_view> EntryBaseName(unzFile zip, EntryNameBuffer& name,
                                              std::uint32_t codePage);
std::optional<std::string_view> EntryBaseName(unzFile zip, EntryNameBuffer& name);

// What a walk keeps from one entry to the next (off the stack): the whole-name buffer and the
// entry's extra field (kStoredNameBytes, taken at the first read). Both are written before they
// are read, so neither is cleared.
struct EntryNameScratch {
    EntryNameBuffer name;
    std::unique_ptr<char[]> extra;
    // The stored name, terminated, where the name is in a code page of its own; else empty.
    std::string stored;
};

// Reads the current entry's name into `scratch.name` (terminated) as every operation reads it:
// the UTF-8 name of a Unicode Path field whose CRC-32 is the stored name's, else the stored
// name. Returns the code page the name is in: UTF-8 for such a name and for one with flag bit
// 11, else `archiveCodePage`, the code page of the archive's other names.
std::uint32_t ReadEntryName(unzFile zip, EntryNameScratch& scratch, std::uint32_t archiveCodePage);

// ReadEntryName, then BaseNameOfEntryName in the name's own code page, which `codePage` gets.
std::optional<std::string_view> EntryBaseName(unzFile zip, EntryNameScratch& scratch,
                                              std::uint32_t archiveCodePage,
                                              std::uint32_t& codePage);

// The bytes that a caller meets an entry's base name in, when that name's code page is not the
// archive's: the bytes WideNameToBytes gives the name it reads as (a listed file name turned
// back into bytes), in `bytes`; the code page they are in. An entry in the archive's code page
// is met in its own bytes.
std::uint32_t LookupFormOf(std::string_view baseName, std::uint32_t codePage, std::string& bytes);

// The base name of name bytes that a caller passes: what follows the last '\', or the whole
// text. '/' is no separator here and no drive prefix is removed. Points into `name`.
std::string_view RequestBaseName(std::string_view name, std::uint32_t codePage);

// Compares two NUL-terminated byte strings, folding only the ASCII letters a to z to upper case
// where they are characters of their own: lead and trail bytes of the name code page's
// two-byte characters compare unchanged. 0 when equal, otherwise the difference of the first
// folded bytes that differ. Without a code page, the platform's ANSI code page.
int CompareNoCase(const char* left, const char* right, std::uint32_t codePage);
int CompareNoCase(const char* left, const char* right);

// `name` as CompareNoCase folds it: two names compare equal exactly when these are equal.
std::string FoldedName(std::string_view name, std::uint32_t codePage);

// Walks the archive from its current (first) entry and stops at the first entry whose base
// name equals the request base name of `name`, ignoring the case of ASCII letters; when none
// has it, the entry that was given that name for sharing its base name with an earlier one
// (entry_renames.h). 0 when found, and that entry is current; non-zero when the walk ended
// without a match, at the end of the list or at a record that cannot be read.
// An entry whose name is in a code page of its own is met in its base name's bytes, then in the
// bytes LookupFormOf gives it, then in its stored name's base name as the archive's code page
// cuts it; the code page of the request's base name for the entry found (the one its output
// file is named in) goes to `leafCodePage` when it is not null.
int FindEntryByBaseName(unzFile zip, const char* name, std::uint32_t* leafCodePage = nullptr);

}  // namespace archive
