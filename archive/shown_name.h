#pragma once

// An entry's name as its row shows it, for the texts that name the entry outside the list (the
// password's question, Test's report): the bytes of its base name, or of the numbered name it
// was given for sharing that, in the code page those bytes are in. That is the archive's name
// code page, or UTF-8 for a name that says itself that it is UTF-8 (flag bit 11, or a matching
// Unicode Path field), so that every name reads as its row does.

#include <cstdint>
#include <string>

namespace archive {

struct ShownName {
    std::string bytes;
    std::uint32_t codePage = 0;

    bool operator==(const ShownName&) const = default;
};

}  // namespace archive
