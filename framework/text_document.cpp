#include "framework/text_document.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "framework/text_lines.h"
#include "platform/parallel_parts.h"

namespace framework {
namespace {

// The index counts line ends a chunk at a time; a chunk without one lies inside a line of at
// least its length, and a line longer than two chunks always holds one whole chunk, so a block
// with such a chunk may hold a line long enough to be shown in pieces.
constexpr std::size_t kChunkBytes = 2048;
static_assert(2 * kChunkBytes <= TextLines::kMaxShownLine);
// Blocks end at the first line end after this many bytes.
constexpr std::size_t kBlockBytes = 64 * 1024;
// A shown line is at most a piece and its line end (CR LF).
constexpr std::size_t kLineRoom = TextLines::kMaxShownLine + 2;
// The bytes read for one shown line hold more than kLineRoom characters whatever the code page
// (at most four bytes a character, two characters for four bytes of UTF-8).
constexpr std::size_t kLineWindow = 4 * kLineRoom + 16;
// Texts from this size on have their chunks counted on several threads, this many chunks a part.
constexpr std::size_t kCountInPartsFrom = std::size_t{8} << 20;
constexpr std::size_t kChunksPerPart = 512;
// A walked block keeps the first byte of every this many lines.
constexpr std::size_t kCheckpointLines = 64;
// Lines kept converted; far fewer than this are on screen or near it.
constexpr std::size_t kCachedLines = 4096;
// Characters converted in one step of a long conversion, between two looks at the progress.
constexpr std::size_t kStepCharacters = std::size_t{1} << 20;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Units8 = std::uint16_t __attribute__((vector_size(16)));

struct ChunkCounts {
    std::size_t ends = 0;
    bool wide = false;
};

template <typename Vector>
Vector Load(const unsigned char* at) {
    Vector v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The sum of the sixteen byte counters of `acc`.
std::size_t LaneSum(Bytes16 acc) {
    std::uint64_t halves[2];
    std::memcpy(halves, &acc, sizeof halves);
    std::size_t sum = 0;
    for (std::uint64_t x : halves) {
        x = (x & 0x00FF00FF00FF00FFull) + ((x >> 8) & 0x00FF00FF00FF00FFull);
        sum += static_cast<std::size_t>((x * 0x0001000100010001ull) >> 48);
    }
    return sum;
}

std::size_t LaneSum(Units8 acc) {
    std::size_t sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += acc[i];
    }
    return sum;
}

bool IsWideLineEndAt(const unsigned char* b, std::size_t i, std::size_t size) {
    if (i + 2 >= size) {
        return false;
    }
    // U+2029 and U+FDD0, U+FDD1 in UTF-8.
    return (b[i] == 0xE2 && b[i + 1] == 0x80 && b[i + 2] == 0xA9) ||
           (b[i] == 0xEF && b[i + 1] == 0xB7 && (b[i + 2] | 1) == 0x91);
}

// Line ends (LF, CR, CR LF as one, counted where the LF is) among the bytes [from, to) of the
// `size` bytes at `b`, and, when `Wide`, whether a UTF-8 line end character starts among them.
template <bool Wide>
ChunkCounts CountByteLineEnds(const unsigned char* b, std::size_t from, std::size_t to,
                              std::size_t size) {
    std::size_t ends = 0;
    Bytes16 wide = {};
    std::size_t i = from;
    while (i + 16 <= to && i + 18 <= size) {
        Bytes16 endsAcc = {};
        for (int n = 0; n < 255 && i + 16 <= to && i + 18 <= size; ++n, i += 16) {
            const auto v = Load<Bytes16>(b + i);
            const auto w = Load<Bytes16>(b + i + 1);
            // A CR ends a line unless an LF follows it, which then ends the line instead.
            endsAcc -= reinterpret_cast<Bytes16>((v == '\n') | ((v == '\r') & (w != '\n')));
            if constexpr (Wide) {
                const auto x = Load<Bytes16>(b + i + 2);
                wide |= reinterpret_cast<Bytes16>(((v == 0xE2) & (w == 0x80) & (x == 0xA9)) |
                                                  ((v == 0xEF) & (w == 0xB7) & ((x | 1) == 0x91)));
            }
        }
        ends += LaneSum(endsAcc);
    }
    bool anyWide = LaneSum(wide) != 0;
    for (; i < to; ++i) {
        ends += b[i] == '\n' || (b[i] == '\r' && !(i + 1 < size && b[i + 1] == '\n'));
        anyWide = anyWide || (Wide && IsWideLineEndAt(b, i, size));
    }
    return {ends, anyWide};
}

char16_t Swap(char16_t unit) {
    return static_cast<char16_t>((unit >> 8) | (unit << 8));
}

char16_t UnitAt(const unsigned char* b, std::size_t at, bool swapped) {
    char16_t unit = 0;
    std::memcpy(&unit, b + at, 2);
    return swapped ? Swap(unit) : unit;
}

// The same over UTF-16 units: `from` and `to` are even byte offsets.
ChunkCounts CountUnitLineEnds(const unsigned char* b, std::size_t from, std::size_t to,
                              std::size_t size, bool swapped) {
    const auto unit = [swapped](char16_t u) { return swapped ? Swap(u) : u; };
    const std::uint16_t lf = unit(u'\n');
    const std::uint16_t cr = unit(u'\r');
    const std::uint16_t paragraph = unit(u'\u2029');
    const std::uint16_t one = unit(1);
    const std::uint16_t fdd1 = unit(u'\uFDD1');
    std::size_t ends = 0;
    Units8 wide = {};
    std::size_t i = from;
    while (i + 16 <= to && i + 18 <= size) {
        Units8 endsAcc = {};
        for (int n = 0; n < 4096 && i + 16 <= to && i + 18 <= size; ++n, i += 16) {
            const auto v = Load<Units8>(b + i);
            const auto w = Load<Units8>(b + i + 2);
            endsAcc -= reinterpret_cast<Units8>((v == lf) | ((v == cr) & (w != lf)));
            wide |= reinterpret_cast<Units8>((v == paragraph) | ((v | one) == fdd1));
        }
        ends += LaneSum(endsAcc);
    }
    bool anyWide = LaneSum(wide) != 0;
    for (; i + 2 <= to; i += 2) {
        const char16_t u = UnitAt(b, i, swapped);
        ends +=
            u == u'\n' || (u == u'\r' && !(i + 4 <= size && UnitAt(b, i + 2, swapped) == u'\n'));
        anyWide = anyWide || u == u'\u2029' || (u | 1) == u'\uFDD1';
    }
    return {ends, anyWide};
}

}  // namespace

TextDocument::TextDocument(std::shared_ptr<const TextSource> source) : m_source(std::move(source)) {
    const std::span<const char> bytes = m_source->Bytes();
    m_bytes = reinterpret_cast<const unsigned char*>(bytes.data());
    m_unitBytes = m_source->UnitBytes() == 2 ? 2 : 1;
    m_swapped = m_unitBytes == 2 && m_source->SwappedUnits();
    // An odd last byte of UTF-16 text stays: it ends the last line, as its source converts it.
    m_size = bytes.size();
    BuildIndex();
}

void TextDocument::BuildIndex() {
    const bool lookForWide = m_unitBytes == 2 || m_source->MayDecodeWideLineEnds();
    const auto count = [&](std::size_t from, std::size_t to) {
        if (m_unitBytes == 2) {
            return CountUnitLineEnds(m_bytes, from, to, m_size, m_swapped);
        }
        return lookForWide ? CountByteLineEnds<true>(m_bytes, from, to, m_size)
                           : CountByteLineEnds<false>(m_bytes, from, to, m_size);
    };
    // A long text's chunks are counted first, on several threads; the walk below then only
    // counts again the chunks it cuts at a block's end.
    std::vector<ChunkCounts> counted;
    if (m_size >= kCountInPartsFrom) {
        const std::size_t chunks = (m_size + kChunkBytes - 1) / kChunkBytes;
        counted.resize(chunks);
        const std::size_t parts = (chunks + kChunksPerPart - 1) / kChunksPerPart;
        platform::ForEachPart(parts, platform::PartThreads(), [&](std::size_t part) {
            const std::size_t last = std::min(chunks, (part + 1) * kChunksPerPart);
            for (std::size_t c = part * kChunksPerPart; c < last; ++c) {
                counted[c] = count(c * kChunkBytes, std::min(m_size, (c + 1) * kChunkBytes));
            }
            return true;
        });
    }
    const auto countChunk = [&](std::size_t chunk, std::size_t end) {
        return counted.empty() ? count(chunk, end) : counted[chunk / kChunkBytes];
    };
    Block open;
    std::size_t openEnds = 0;
    const auto close = [&](std::size_t end, bool last) {
        open.lines = openEnds + (last ? 1 : 0);
        if (open.complex) {
            // A guess until the block is walked: a piece for every piece's worth of bytes.
            open.lines += (end - open.begin) / (TextLines::kMaxShownLine * 2);
        }
        m_blocks.push_back(std::move(open));
        open = Block{};
        openEnds = 0;
    };
    for (std::size_t chunk = 0; chunk < m_size; chunk += kChunkBytes) {
        const std::size_t end = std::min(m_size, chunk + kChunkBytes);
        if (chunk - open.begin >= kBlockBytes) {
            const std::size_t cut = LineEndAfter(chunk, end);
            // A CR LF across the chunk's end is cut after in the next chunk.
            if (cut != kNone && cut <= end) {
                const ChunkCounts head = count(chunk, cut);
                openEnds += head.ends;
                open.complex = open.complex || head.wide;
                close(cut, false);
                open.begin = cut;
                const ChunkCounts rest = count(cut, end);
                openEnds += rest.ends;
                open.complex = open.complex || rest.wide;
                continue;
            }
        }
        const ChunkCounts counts = countChunk(chunk, end);
        openEnds += counts.ends;
        open.complex = open.complex || counts.wide || counts.ends == 0;
    }
    close(m_size, true);
    m_firstLine.assign(m_blocks.size(), 0);
    Renumber(0);
}

std::size_t TextDocument::BlockEnd(std::size_t block) const {
    return block + 1 < m_blocks.size() ? m_blocks[block + 1].begin : m_size;
}

void TextDocument::Renumber(std::size_t fromBlock) {
    for (std::size_t k = std::max<std::size_t>(fromBlock, 1); k < m_blocks.size(); ++k) {
        m_firstLine[k] = m_firstLine[k - 1] + m_blocks[k - 1].lines;
    }
    ++m_revision;
}

std::size_t TextDocument::LineCount() const {
    return m_firstLine.back() + m_blocks.back().lines;
}

std::size_t TextDocument::LineEndAfter(std::size_t from, std::size_t limit) const {
    if (m_unitBytes == 2) {
        for (std::size_t i = from; i + 2 <= limit; i += 2) {
            const char16_t u = UnitAt(m_bytes, i, m_swapped);
            if (u == u'\n') {
                return i + 2;
            }
            if (u == u'\r') {
                return i + 4 <= m_size && UnitAt(m_bytes, i + 2, m_swapped) == u'\n' ? i + 4
                                                                                     : i + 2;
            }
        }
        return kNone;
    }
    if (from >= limit) {
        return kNone;
    }
    const auto* lf =
        static_cast<const unsigned char*>(std::memchr(m_bytes + from, '\n', limit - from));
    const std::size_t lfAt = lf != nullptr ? static_cast<std::size_t>(lf - m_bytes) : limit;
    const auto* cr =
        static_cast<const unsigned char*>(std::memchr(m_bytes + from, '\r', lfAt - from));
    if (cr != nullptr) {
        const auto crAt = static_cast<std::size_t>(cr - m_bytes);
        return crAt + 1 < m_size && m_bytes[crAt + 1] == '\n' ? crAt + 2 : crAt + 1;
    }
    return lf != nullptr ? lfAt + 1 : kNone;
}

TextSource::Converted TextDocument::Convert(std::size_t from, std::size_t to, char16_t* dest,
                                            std::size_t capacity) const {
    return m_source->Convert(from, to, dest, capacity);
}

TextDocument::Line TextDocument::ReadLine(std::size_t byte) const {
    Line line;
    line.byte = byte;
    const std::size_t limit = std::min(m_size, byte + kLineWindow);
    std::size_t end = LineEndAfter(byte, limit);
    if (end == kNone) {
        end = limit;
    }
    std::array<char16_t, kLineRoom> units;
    const TextSource::Converted converted = Convert(byte, end, units.data(), units.size());
    const std::u16string_view text(units.data(), converted.written);
    const TextLines lines(text);
    line.shown = lines.End(0);
    if (lines.Count() == 1) {
        // The text's last line, or bytes that convert to nothing: go on after them.
        line.text.assign(text);
        line.next = converted.consumed > 0 ? byte + converted.consumed : end;
        return line;
    }
    const std::size_t nextUnit = lines.Start(1);
    line.text.assign(text.substr(0, nextUnit));
    if (nextUnit == converted.written && byte + converted.consumed == end) {
        line.next = end;
    } else {
        // The line ends inside what was converted: the next one starts after its characters.
        std::array<char16_t, kLineRoom> again;
        line.next = byte + Convert(byte, end, again.data(), nextUnit).consumed;
    }
    return line;
}

bool TextDocument::IsLast(const Line& line) const {
    return line.text.size() == line.shown && line.next >= m_size;
}

std::shared_ptr<const TextDocument::Line> TextDocument::LineAt(const LineRef& line) {
    const auto found = m_lineCache.find(line.byte);
    if (found != m_lineCache.end()) {
        return found->second;
    }
    if (m_lineCache.size() >= kCachedLines) {
        m_lineCache.clear();
    }
    auto read = std::make_shared<const Line>(ReadLine(line.byte));
    m_lineCache.emplace(line.byte, read);
    return read;
}

void TextDocument::Walk(std::size_t block) {
    Block& b = m_blocks[block];
    if (!b.complex || b.walked) {
        return;
    }
    const bool last = block + 1 == m_blocks.size();
    const std::size_t end = BlockEnd(block);
    std::vector<std::size_t> checkpoints;
    std::size_t byte = b.begin;
    std::size_t count = 0;
    while (true) {
        if (count % kCheckpointLines == 0) {
            checkpoints.push_back(byte);
        }
        const std::shared_ptr<const Line> line = LineAt({block, count, byte});
        ++count;
        if (last ? IsLast(*line) : line->next >= end) {
            break;
        }
        byte = line->next;
    }
    Block& walked = m_blocks[block];
    walked.walked = true;
    walked.checkpoints = std::move(checkpoints);
    if (walked.lines != count) {
        walked.lines = count;
        Renumber(block);
    }
}

std::size_t TextDocument::LocateInBlock(std::size_t block, std::size_t local) {
    Walk(block);
    const Block& b = m_blocks[block];
    if (b.complex) {
        std::size_t byte = b.checkpoints[local / kCheckpointLines];
        for (std::size_t n = local % kCheckpointLines; n > 0; --n) {
            byte = LineAt({block, 0, byte})->next;
        }
        return byte;
    }
    // Every line of a simple block ends at a line end of its bytes. Lines asked for in order
    // go on from the last one found.
    const std::size_t end = BlockEnd(block);
    std::size_t byte = b.begin;
    std::size_t at = 0;
    if (m_located.block == block && m_located.local <= local) {
        byte = m_located.byte;
        at = m_located.local;
    }
    for (; at < local; ++at) {
        const std::size_t next = LineEndAfter(byte, end);
        if (next == kNone) {
            break;
        }
        byte = next;
    }
    m_located = {block, at, byte};
    return byte;
}

std::size_t TextDocument::SimpleLineBefore(std::size_t byte) const {
    std::size_t p = byte;
    if (m_unitBytes == 2) {
        const auto unit = [&](std::size_t at) { return UnitAt(m_bytes, at, m_swapped); };
        p -= p >= 4 && unit(p - 4) == u'\r' && unit(p - 2) == u'\n' ? 4 : 2;
        while (p >= 2 && unit(p - 2) != u'\n' && unit(p - 2) != u'\r') {
            p -= 2;
        }
        return p;
    }
    p -= p >= 2 && m_bytes[p - 2] == '\r' && m_bytes[p - 1] == '\n' ? 2 : 1;
    while (p > 0 && m_bytes[p - 1] != '\n' && m_bytes[p - 1] != '\r') {
        --p;
    }
    return p;
}

TextDocument::LineRef TextDocument::Last() {
    const std::size_t block = m_blocks.size() - 1;
    Walk(block);
    const std::size_t local = m_blocks[block].lines - 1;
    return {block, local, LocateInBlock(block, local)};
}

void TextDocument::Counted(std::size_t block, std::size_t lines) {
    Block& b = m_blocks[block];
    if (!b.complex || b.walked || b.counted) {
        return;
    }
    b.counted = true;
    if (b.lines != lines) {
        b.lines = lines;
        Renumber(block);
    }
}

bool TextDocument::Next(LineRef& line) {
    const std::shared_ptr<const Line> shown = LineAt(line);
    // A line's number in its block is always exact, so leaving a block counts it.
    if (IsLast(*shown)) {
        Counted(line.block, line.local + 1);
        return false;
    }
    line.byte = shown->next;
    ++line.local;
    if (line.block + 1 < m_blocks.size() && line.byte >= m_blocks[line.block + 1].begin) {
        Counted(line.block, line.local);
        ++line.block;
        line.local = 0;
    }
    return true;
}

bool TextDocument::Prev(LineRef& line) {
    if (line.block == 0 && line.local == 0) {
        return false;
    }
    std::size_t block = line.block;
    std::size_t local = line.local;
    if (local == 0) {
        --block;
        Walk(block);
        local = m_blocks[block].lines;
    }
    --local;
    const std::size_t byte =
        m_blocks[block].complex ? LocateInBlock(block, local) : SimpleLineBefore(line.byte);
    line = {block, local, byte};
    return true;
}

std::size_t TextDocument::IndexOf(const LineRef& line) const {
    return m_firstLine[line.block] + line.local;
}

void TextDocument::CountThrough(std::size_t block) {
    for (; m_countedBlocks <= block && m_countedBlocks < m_blocks.size(); ++m_countedBlocks) {
        const Block& b = m_blocks[m_countedBlocks];
        if (b.complex && !b.walked && !b.counted) {
            Walk(m_countedBlocks);
        }
    }
}

TextDocument::LineRef TextDocument::AtIndex(std::size_t index) {
    while (true) {
        const auto after = std::upper_bound(m_firstLine.begin(), m_firstLine.end(), index);
        const auto block = static_cast<std::size_t>(after - m_firstLine.begin()) - 1;
        if (m_countedBlocks <= block) {
            // The counts may change, and with them which block holds the line.
            CountThrough(block);
            continue;
        }
        const std::size_t local = std::min(index - m_firstLine[block], m_blocks[block].lines - 1);
        return {block, local, LocateInBlock(block, local)};
    }
}

std::size_t TextDocument::CountCharacters(std::size_t from, std::size_t to) const {
    std::vector<char16_t> scratch(kStepCharacters / 16);
    std::size_t units = 0;
    while (from < to) {
        const TextSource::Converted converted = Convert(from, to, scratch.data(), scratch.size());
        if (converted.consumed == 0) {
            break;
        }
        units += converted.written;
        from += converted.consumed;
    }
    return units;
}

std::size_t TextDocument::BlockCharacters(std::size_t block) {
    Block& b = m_blocks[block];
    if (!b.units) {
        b.units = m_unitBytes == 2 ? (BlockEnd(block) - b.begin + 1) / 2
                                   : CountCharacters(b.begin, BlockEnd(block));
    }
    return *b.units;
}

std::size_t TextDocument::OffsetOf(const LineRef& line) {
    if (m_unitBytes == 2) {
        return line.byte / 2;
    }
    std::size_t units = 0;
    for (std::size_t k = 0; k < line.block; ++k) {
        units += BlockCharacters(k);
    }
    return units + CountCharacters(m_blocks[line.block].begin, line.byte);
}

std::size_t TextDocument::CharacterCount() {
    if (m_unitBytes == 2) {
        return (m_size + 1) / 2;
    }
    std::size_t units = 0;
    for (std::size_t k = 0; k < m_blocks.size(); ++k) {
        units += BlockCharacters(k);
    }
    return units;
}

TextDocument::LineRef TextDocument::LineAtOffset(std::size_t offset, std::size_t& within) {
    std::size_t block = 0;
    std::size_t units = 0;
    while (block + 1 < m_blocks.size() && units + BlockCharacters(block) <= offset) {
        units += BlockCharacters(block);
        ++block;
    }
    CountThrough(block);
    LineRef line{block, 0, m_blocks[block].begin};
    while (true) {
        const std::shared_ptr<const Line> shown = LineAt(line);
        if (offset < units + shown->text.size() || IsLast(*shown)) {
            within = std::min(offset - units, shown->text.size());
            return line;
        }
        units += shown->text.size();
        Next(line);
    }
}

std::size_t TextDocument::MaxCharacters(std::size_t from, std::size_t to) const {
    return (to - from) / static_cast<std::size_t>(m_unitBytes) + 1;
}

std::optional<std::size_t> TextDocument::ConvertLines(std::size_t from, std::size_t to,
                                                      char16_t* dest, const Progress& progress) {
    const std::size_t room = MaxCharacters(from, to);
    std::size_t written = 0;
    std::size_t at = from;
    while (at < to) {
        const std::size_t step = std::min(room - written, kStepCharacters);
        const TextSource::Converted converted = Convert(at, to, dest + written, step);
        if (converted.consumed == 0) {
            break;
        }
        written += converted.written;
        at += converted.consumed;
        if (progress && !progress(at - from, to - from)) {
            return std::nullopt;
        }
    }
    return written;
}

std::u16string ConvertedText(const TextSource& source) {
    const std::size_t size = source.Bytes().size();
    const std::size_t unitBytes = source.UnitBytes() == 2 ? 2 : 1;
    std::u16string text(size / unitBytes + 1, u'\0');
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < size) {
        const TextSource::Converted converted =
            source.Convert(at, size, text.data() + written, text.size() - written);
        if (converted.consumed == 0) {
            break;
        }
        written += converted.written;
        at += converted.consumed;
    }
    text.resize(written);
    return text;
}

}  // namespace framework
