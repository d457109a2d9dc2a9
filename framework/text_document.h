#pragma once

// The shown lines of a text that is kept as its bytes (text_source.h): the same lines, pieces of
// long lines and characters that TextLines finds in the whole converted text (text_lines.h),
// found a line at a time from an index of the bytes, so that only what is asked for is ever
// converted.
//
// The index cuts the bytes into blocks of about 64 KiB, each starting where a line starts, and
// counts each block's line ends from its bytes alone. A block where a line may run longer than
// a piece, or end at a character that only a conversion shows (U+2029, U+FDD0, U+FDD1), is
// walked line by line the first time its lines are numbered; until then its count is an
// estimate, and LineCount() and the numbers of the lines after it may change (Revision()).
// No Qt here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/text_source.h"

namespace framework {

class TextDocument {
  public:
    // One shown line, converted: its characters and then its line end's (none for the piece of
    // a long line and for the last line), and where its bytes start and the next line's start.
    struct Line {
        std::u16string text;
        std::size_t shown = 0;
        std::size_t byte = 0;
        std::size_t next = 0;
    };

    // A shown line by its place: its block, its number in the block and its first byte. Lines
    // in text order have increasing bytes, except the empty last line after a final line end,
    // which starts at the end of the bytes.
    struct LineRef {
        std::size_t block = 0;
        std::size_t local = 0;
        std::size_t byte = 0;
        bool operator==(const LineRef&) const = default;
    };

    // Asked to go on with long work (a copy) now and then; false stops it.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;

    explicit TextDocument(std::shared_ptr<const TextSource> source);

    const TextSource& Source() const { return *m_source; }
    std::size_t ByteSize() const { return m_size; }

    // Shown lines, at least 1.
    std::size_t LineCount() const;
    // Changes whenever a count that LineCount() and IndexOf() rest on changes.
    std::uint64_t Revision() const { return m_revision; }

    LineRef First() const { return {}; }
    LineRef Last();
    // Steps to the next or previous line; false (and `line` unchanged) at either end.
    bool Next(LineRef& line);
    bool Prev(LineRef& line);
    // The line's number among all shown lines (exact once the blocks before it are counted, as
    // AtIndex and LineAtOffset make them), and the line with a number (the last one for a number
    // past the end), which walks every uncounted block before it.
    std::size_t IndexOf(const LineRef& line) const;
    LineRef AtIndex(std::size_t index);

    std::shared_ptr<const Line> LineAt(const LineRef& line);
    bool IsLast(const Line& line) const;

    // Characters before the line that starts at `byte`, and in the whole text.
    std::size_t OffsetOf(const LineRef& line);
    std::size_t CharacterCount();
    // The line that holds character `offset` (one on a line end belongs to its line; one past
    // the end, to the last line) and the offset within that line.
    LineRef LineAtOffset(std::size_t offset, std::size_t& within);

    // The characters of the bytes [from, to), both the starts of lines (or `to` the end of the
    // bytes), written into `dest`, which has room for MaxCharacters(from, to). None when
    // `progress` stopped it.
    std::optional<std::size_t> ConvertLines(std::size_t from, std::size_t to, char16_t* dest,
                                            const Progress& progress);
    std::size_t MaxCharacters(std::size_t from, std::size_t to) const;

  private:
    struct Block {
        std::size_t begin = 0;
        // Shown lines that start in the block: exact unless `complex` and not yet walked.
        std::size_t lines = 0;
        bool complex = false;
        bool walked = false;
        // For a complex block: its count is exact, found by stepping through it.
        bool counted = false;
        // Characters, once counted.
        std::optional<std::size_t> units;
        // For a walked complex block: the first byte of every kCheckpointLines-th line.
        std::vector<std::size_t> checkpoints;
    };

    void BuildIndex();
    std::size_t BlockEnd(std::size_t block) const;
    void Renumber(std::size_t fromBlock);
    // Stepping has seen every line of `block`: `lines` of them.
    void Counted(std::size_t block, std::size_t lines);
    void Walk(std::size_t block);
    // Walks the uncounted blocks up to `block`, so that the numbers of its lines are exact.
    void CountThrough(std::size_t block);
    // The first byte of line `local` of `block`.
    std::size_t LocateInBlock(std::size_t block, std::size_t local);
    // Where the line before the one that starts at `byte` starts, in a block of simple lines.
    std::size_t SimpleLineBefore(std::size_t byte) const;
    Line ReadLine(std::size_t byte) const;
    // The byte after the first line end at or after `from`, looking no further than `limit`
    // (a line end found there may end one unit later); `limit` when none.
    std::size_t LineEndAfter(std::size_t from, std::size_t limit) const;
    std::size_t CountCharacters(std::size_t from, std::size_t to) const;
    std::size_t BlockCharacters(std::size_t block);
    TextSource::Converted Convert(std::size_t from, std::size_t to, char16_t* dest,
                                  std::size_t capacity) const;

    std::shared_ptr<const TextSource> m_source;
    const unsigned char* m_bytes = nullptr;
    std::size_t m_size = 0;
    int m_unitBytes = 1;
    bool m_swapped = false;
    std::vector<Block> m_blocks;
    // The number of the first line of each block.
    std::vector<std::size_t> m_firstLine;
    std::uint64_t m_revision = 0;
    // The last line located in a simple block, where the next search in that block may start.
    LineRef m_located;
    // The blocks before this one all have exact counts.
    std::size_t m_countedBlocks = 0;
    std::unordered_map<std::size_t, std::shared_ptr<const Line>> m_lineCache;
};

// The whole text of `source`, converted (not in the reported form).
std::u16string ConvertedText(const TextSource& source);

}  // namespace framework
