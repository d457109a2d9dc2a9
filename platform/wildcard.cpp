/*
 * Matches names against patterns of `*` and `?`, walking both together in Glob. MatchesWildcard
 * retries a failed pattern that ends in `.*` without that ending, so `*.*` also accepts `README`,
 * which has no dot.
 */
#include "platform/wildcard.h"

#include <cstddef>

#include "platform/ascii_fold.h"
#include "platform/text_utf.h"

namespace platform {
namespace {

// Length in code units of the character at `i`, so that `?` takes a surrogate pair whole.
std::size_t CharLength(std::u16string_view s, std::size_t i) {
    return (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) ? 2 : 1;
}

// Greedy matching with one backtrack point: linear in practice and never exponential.
bool Glob(std::u16string_view pattern, std::u16string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::u16string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // The star first takes nothing; its place and the name position are kept for a later
            // retry.
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == u'?') {
            ++p;
            n += CharLength(name, n);
        } else if (p < pattern.size() && FoldAscii(pattern[p]) == FoldAscii(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            // On a mismatch the latest star takes one more whole character and matching resumes
            // after it: `*ab` against `aab` fails at the second `a`, then succeeds from there.
            p = starP + 1;
            starN += CharLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars may remain in the pattern.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
    if (Glob(pattern, name)) {
        return true;
    }
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*") {
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

bool HasWildcards(std::u16string_view pattern) {
    return pattern.find_first_of(u"*?") != std::u16string_view::npos;
}

}  // namespace platform
