#pragma once

// How the read-only text box reads a text: where its lines start, and the text it reports back.
// A line ends at CR LF, CR, LF, U+2029 or U+FDD0/U+FDD1; the text after the last line end is
// one more line (so an empty text is one empty line). Reported back, every line end and U+2028
// is a single LF and a no-break space a space. No Qt here: the box's widget draws what this
// finds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class TextLines {
  public:
    // Lines longer than this are shown in pieces of this many units, so that laying out one
    // screen never means laying out a whole file that has no line ends. A piece never splits a
    // surrogate pair. Pieces are a matter of display only: the reported text does not change.
    static constexpr std::size_t kMaxShownLine = 4096;

    TextLines() = default;
    // Indexes `text`, which must outlive this object.
    explicit TextLines(std::u16string_view text);

    // Shown lines (pieces of long lines count one each); at least 1.
    std::size_t Count() const { return m_starts.size(); }
    // Where shown line `line` starts in the text, and where its text ends before its line end.
    std::size_t Start(std::size_t line) const { return m_starts[line]; }
    std::size_t End(std::size_t line) const;
    std::u16string_view Text(std::size_t line) const;
    // The shown line that holds `offset` (an offset on a line end belongs to its line).
    std::size_t LineOf(std::size_t offset) const;

  private:
    std::u16string_view m_text;
    std::vector<std::uint32_t> m_starts{0};
};

// The text as the box reports it: line ends as one LF each, U+2028 as LF, U+00A0 as a space.
std::u16string BoxText(std::u16string_view text);
// The same in place over the `size` characters at `text`; returns how many the reported form
// keeps (it never grows).
std::size_t BoxTextInPlace(char16_t* text, std::size_t size);

}  // namespace framework
