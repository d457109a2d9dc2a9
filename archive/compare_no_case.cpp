#include "archive/compare_no_case.h"

#include "platform/name_converter.h"
#include "platform/settings.h"

namespace {

int Fold(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') ? byte - ('a' - 'A') : byte;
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
        return n == 1 ? Fold(byte) : byte;
    }

  private:
    const unsigned char* m_text;
    std::uint32_t m_codePage;
    std::size_t m_nextStart = 0;
};

}  // namespace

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
            folded[i] = static_cast<char>(Fold(bytes[i]));
        }
        i += n;
    }
    return folded;
}
