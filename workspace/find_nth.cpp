/*
 * Picks one entry out of a directory enumeration by its position among the entries whose
 * attributes pass a test. Both public lookups hand a pattern and a predicate to one shared walk,
 * which stops at the n-th match. Positions follow enumeration order, so a folder that changes
 * between calls can shift them.
 */
#include "workspace/find_nth.h"

#include <span>
#include <string_view>

#include "platform/bounded_string.h"
#include "platform/file_search.h"

namespace workspace {

namespace {

// Walks the enumeration of `pattern` and copies the name of the n-th entry that `matches`
// accepts. The search object closes the enumeration whichever way the walk ends.
template <typename Matches>
bool CopyNthMatch(char16_t* name, int n, std::u16string_view pattern, Matches matches) {
    if (name == nullptr || n < 1) {
        return false;
    }
    platform::FindData entry;
    auto search = platform::FileSearch::Start(pattern, entry);
    if (!search) {
        return false;
    }
    int count = 0;
    do {
        // The && advances the count only for accepted entries: with n = 2 and matches at the first
        // and fourth entries, the walk ends at the fourth.
        if (matches(entry.dwFileAttributes) && ++count == n) {
            platform::CopyBounded(std::span<char16_t>(name, platform::kMaxPath),
                                  platform::BoundedView(entry.cFileName));
            return true;
        }
    } while (search->Next(entry));
    return false;
}

}  // namespace

bool FindNthEntry(char16_t* name, int n, const char16_t* pattern, bool directories) {
    if (pattern == nullptr) {
        return false;
    }
    const std::u16string_view patternText(
        pattern, platform::BoundedLength(std::span<const char16_t>(pattern, platform::kMaxPath)));
    return CopyNthMatch(name, n, patternText, [directories](std::uint32_t attributes) {
        return IsEntryOfKind(attributes, directories);
    });
}

int FindNthStorageCard(char16_t* name, int n) {
    const bool found = CopyNthMatch(name, n, u"\\*.*", [](std::uint32_t attributes) {
        // Both bits must be set: a plain directory, 0x10, masks to 0x10 rather than 0x110 and is
        // passed over.
        return (attributes & kStorageCardAttributes) == kStorageCardAttributes;
    });
    return found ? 1 : 0;
}

}  // namespace workspace
