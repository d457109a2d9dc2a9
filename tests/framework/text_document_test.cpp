// The shown lines that the read-only box finds from a text's bytes, a line at a time, against the
// lines that TextLines finds in the whole converted text: the same lines, pieces and characters,
// in order and backwards, by number in a document that has walked nothing yet, by character
// offset, and converted in bulk. Over UTF-16 texts (in the host's order and swapped) and over
// a two-byte code page of GBK's shape, with long lines, pairs across the index's blocks and
// chunks, and lead bytes before line ends and at the end.

#include "framework/text_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/text_lines.h"
#include "tests/support/row_name.h"

namespace {

using framework::TextDocument;
using framework::TextLines;
using framework::TextSource;

// A two-byte code page in the shape of GBK: a byte from 0x81 up is a lead byte; it takes the
// next byte as its trail when that is 0x40 or above (one character), else it stands alone as
// U+FFFD and the next byte is read afresh; a lead byte at the end is U+FFFD too. Every other
// byte is its own character. Line feeds and carriage returns are never trail bytes, as in
// every code page the program reads.
class PairCodePage final : public TextSource {
  public:
    explicit PairCodePage(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::span<const char> Bytes() const override { return {m_bytes.data(), m_bytes.size()}; }

    Converted Convert(std::size_t from, std::size_t to, char16_t* dest,
                      std::size_t capacity) const override {
        const auto* b = reinterpret_cast<const unsigned char*>(m_bytes.data());
        std::size_t i = from;
        std::size_t written = 0;
        while (i < to && written < capacity) {
            if (b[i] < 0x81) {
                dest[written++] = b[i++];
            } else if (i + 1 < to && b[i + 1] >= 0x40) {
                dest[written++] = Pair(b[i], b[i + 1]);
                i += 2;
            } else {
                dest[written++] = u'\uFFFD';
                ++i;
            }
        }
        return {i - from, written};
    }

    static char16_t Pair(unsigned char lead, unsigned char trail) {
        return static_cast<char16_t>(0x4E00 + ((lead - 0x81) * 192 + (trail - 0x40)) % 0x5000);
    }

  private:
    std::string m_bytes;
};

std::u16string WholeText(const TextSource& source) {
    return framework::ConvertedText(source);
}

struct DocumentRow {
    const char* name;
    std::shared_ptr<const TextSource> (*make)();
};

using test_support::PrintTo;

// UTF-16 texts.
std::shared_ptr<const TextSource> Utf16(std::u16string text) {
    return std::make_shared<framework::Utf16TextSource>(framework::SharedText(std::move(text)));
}

std::shared_ptr<const TextSource> Swapped(const std::u16string& text) {
    auto bytes = std::make_shared<std::string>();
    for (char16_t unit : text) {
        bytes->push_back(static_cast<char>(unit >> 8));
        bytes->push_back(static_cast<char>(unit & 0xFF));
    }
    const std::span<const char> span(bytes->data(), bytes->size());
    return std::make_shared<framework::Utf16TextSource>(span, true, bytes);
}

std::u16string Repeat(std::u16string_view unit, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += unit;
    }
    return text;
}

// Lines of every kind of line end, some of them long enough for pieces, one with a surrogate
// pair across the cut of its first piece, and Unicode line ends inside lines.
std::u16string MixedUtf16() {
    std::u16string text;
    for (int i = 0; i < 40; ++i) {
        text += u"line " + std::u16string(static_cast<std::size_t>(i % 7), u'x');
        text += i % 3 == 0 ? u"\r\n" : i % 3 == 1 ? u"\n" : u"\r";
    }
    text += std::u16string(4095, u'a') + u"\U0001F600" + std::u16string(5000, u'b') + u"\n";
    text += std::u16string(9000, u'c') + u"\u2029" + u"after paragraph\uFDD0x\uFDD1y\r\n";
    text += std::u16string(4096, u'd') + u"\r\n" + std::u16string(4097, u'e') + u"\n";
    return text;
}

// Many blocks: short lines, with long lines and CR LF pairs placed across the 64 KiB steps.
std::u16string ManyBlocksUtf16(std::size_t units = 200000) {
    std::u16string text;
    while (text.size() < units) {
        text += u"short line " + std::u16string(text.size() % 13, u'k') + u"\r\n";
        if (text.size() % 7 == 0) {
            text += std::u16string(12000, u'L') + u"\n";
        }
    }
    return text + u"no end";
}

// Bytes of the two-byte code page.
std::string Pair(unsigned char lead, unsigned char trail) {
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

// Short lines of pairs with lead bytes alone before LF, CR and CR LF; pairs straddle the
// 2048-byte chunks and the 64 KiB blocks because the lines have odd lengths.
std::string PairLines(std::size_t size = 300000) {
    std::string bytes;
    int n = 0;
    while (bytes.size() < size) {
        for (int k = 0; k < 1 + n % 37; ++k) {
            bytes += Pair(static_cast<unsigned char>(0x81 + (n + k) % 120),
                          static_cast<unsigned char>(0x40 + (n * 7 + k) % 190));
        }
        if (n % 5 == 0) {
            bytes += 'a';
        }
        if (n % 11 == 0) {
            bytes += '\xA1';  // a lead byte whose trail is the line end
        }
        bytes += n % 4 == 0 ? "\r\n" : n % 4 == 1 ? "\n" : n % 4 == 2 ? "\r" : "\n\n";
        ++n;
    }
    return bytes + Pair(0xB0, 0xA1) + '\xC4';  // ends on a lead byte
}

// Lines of tens of thousands of pairs (pieces of 4,096 characters, 8,192 bytes), one starting
// on an odd byte so that its pairs straddle every chunk, and a line of single bytes.
std::string LongPairLines() {
    std::string bytes = "x";
    for (int line = 0; line < 6; ++line) {
        for (int k = 0; k < 20000 + line * 333; ++k) {
            bytes += Pair(static_cast<unsigned char>(0x81 + k % 126),
                          static_cast<unsigned char>(0x40 + k % 191));
        }
        bytes += line % 2 == 0 ? "\r\n" : "\n";
    }
    return bytes + std::string(70000, 'z') + "\n";
}

const DocumentRow kRows[] = {
    {"Utf16Mixed", [] { return Utf16(MixedUtf16()); }},
    {"Utf16SwappedMixed", [] { return Swapped(MixedUtf16()); }},
    {"Utf16ManyBlocks", [] { return Utf16(ManyBlocksUtf16()); }},
    {"Utf16Empty", [] { return Utf16(u""); }},
    {"Utf16OnlyLineEnds", [] { return Utf16(u"\r\n\n\r\r\n\n"); }},
    {"Utf16EndsWithLineEnd", [] { return Utf16(u"one\r\ntwo\r\n"); }},
    {"Utf16OnePieceExactly", [] { return Utf16(Repeat(u"p", 4096)); }},
    {"Utf16LongLineNoEnd", [] { return Utf16(Repeat(u"q", 300000)); }},
    {"PairLines",
     [] { return std::shared_ptr<const TextSource>(std::make_shared<PairCodePage>(PairLines())); }},
    {"LongPairLines",
     [] {
         return std::shared_ptr<const TextSource>(std::make_shared<PairCodePage>(LongPairLines()));
     }},
    // Past 8 MiB, where the index counts its chunks on several threads first.
    {"Utf16ManyBlocksCountedInParts", [] { return Utf16(ManyBlocksUtf16(std::size_t{9} << 19)); }},
    {"PairLinesCountedInParts",
     [] {
         return std::shared_ptr<const TextSource>(
             std::make_shared<PairCodePage>(PairLines(std::size_t{9} << 20)));
     }},
    {"PairsEmpty",
     [] { return std::shared_ptr<const TextSource>(std::make_shared<PairCodePage>("")); }},
    {"PairsLeadAtEnd",
     [] { return std::shared_ptr<const TextSource>(std::make_shared<PairCodePage>("ab\n\xB0")); }},
};

class TextDocumentTest : public testing::TestWithParam<DocumentRow> {
  protected:
    void SetUp() override {
        m_source = GetParam().make();
        m_whole = WholeText(*m_source);
        m_lines = std::make_unique<TextLines>(m_whole);
    }

    // Line i of the whole text, its line end included, and its characters before the end.
    std::u16string WholeLine(std::size_t i) const {
        const std::size_t next = i + 1 < m_lines->Count() ? m_lines->Start(i + 1) : m_whole.size();
        return m_whole.substr(m_lines->Start(i), next - m_lines->Start(i));
    }
    std::size_t Shown(std::size_t i) const { return m_lines->End(i) - m_lines->Start(i); }

    // Line numbers to look up: every one of a short text, a spread of a long one.
    std::vector<std::size_t> Sample() const {
        std::vector<std::size_t> sample;
        const std::size_t count = m_lines->Count();
        const std::size_t step = std::max<std::size_t>(1, count / 500);
        for (std::size_t i = 0; i < count; i += step) {
            sample.push_back(i);
        }
        sample.push_back(count - 1);
        return sample;
    }

    std::shared_ptr<const TextSource> m_source;
    std::u16string m_whole;
    std::unique_ptr<TextLines> m_lines;
};

TEST_P(TextDocumentTest, StepsThroughTheLinesOfTheWholeText) {
    TextDocument doc(m_source);
    TextDocument::LineRef line = doc.First();
    std::size_t i = 0;
    do {
        ASSERT_LT(i, m_lines->Count());
        const auto shown = doc.LineAt(line);
        ASSERT_EQ(shown->text, WholeLine(i)) << "line " << i;
        EXPECT_EQ(shown->shown, Shown(i)) << "line " << i;
        EXPECT_EQ(doc.IndexOf(line), i);
        ++i;
    } while (doc.Next(line));
    EXPECT_EQ(i, m_lines->Count());
    EXPECT_EQ(doc.LineCount(), m_lines->Count());

    line = doc.Last();
    EXPECT_EQ(doc.IndexOf(line), m_lines->Count() - 1);
    i = m_lines->Count();
    do {
        ASSERT_GT(i, 0u);
        --i;
        ASSERT_EQ(doc.LineAt(line)->text, WholeLine(i)) << "line " << i << " going back";
    } while (doc.Prev(line));
    EXPECT_EQ(i, 0u);
}

// A fresh document has walked nothing: numbering a line walks what it must and gives the same
// line as stepping does.
TEST_P(TextDocumentTest, FindsLinesByNumber) {
    TextDocument doc(m_source);
    for (std::size_t i : Sample()) {
        const TextDocument::LineRef line = doc.AtIndex(i);
        ASSERT_EQ(doc.LineAt(line)->text, WholeLine(i)) << "line " << i;
        EXPECT_EQ(doc.IndexOf(line), i);
    }
    EXPECT_EQ(doc.LineCount(), m_lines->Count());
    EXPECT_EQ(doc.IndexOf(doc.AtIndex(m_lines->Count() + 10)), m_lines->Count() - 1);
}

TEST_P(TextDocumentTest, FindsCharactersByOffset) {
    TextDocument doc(m_source);
    EXPECT_EQ(doc.CharacterCount(), m_whole.size());
    const std::size_t step = std::max<std::size_t>(1, m_whole.size() / 700);
    for (std::size_t offset = 0; offset <= m_whole.size(); offset += step) {
        std::size_t within = 0;
        const TextDocument::LineRef line = doc.LineAtOffset(offset, within);
        const std::size_t expected = std::min(m_lines->LineOf(offset), m_lines->Count() - 1);
        ASSERT_EQ(doc.IndexOf(line), expected) << "offset " << offset;
        EXPECT_EQ(within, offset - m_lines->Start(expected));
        EXPECT_EQ(doc.OffsetOf(line), m_lines->Start(expected));
    }
}

TEST_P(TextDocumentTest, ConvertsLinesInBulkAsTheWholeText) {
    TextDocument doc(m_source);
    std::u16string all(doc.MaxCharacters(0, doc.ByteSize()), u'#');
    const std::optional<std::size_t> written = doc.ConvertLines(
        0, doc.ByteSize(), all.data(), [](std::size_t, std::size_t) { return true; });
    ASSERT_TRUE(written.has_value());
    all.resize(*written);
    EXPECT_EQ(all, m_whole);
    // From the start of a line in the middle to the end.
    const TextDocument::LineRef middle = doc.AtIndex(m_lines->Count() / 2);
    std::u16string rest(doc.MaxCharacters(middle.byte, doc.ByteSize()), u'#');
    rest.resize(*doc.ConvertLines(middle.byte, doc.ByteSize(), rest.data(), {}));
    EXPECT_EQ(rest, m_whole.substr(m_lines->Start(m_lines->Count() / 2)));
}

INSTANTIATE_TEST_SUITE_P(Texts, TextDocumentTest, testing::ValuesIn(kRows),
                         test_support::RowName());

TEST(TextDocumentProgress, StopsWhenTheProgressSaysSo) {
    const auto source = Utf16(Repeat(u"line of text\n", 400000));
    TextDocument doc(source);
    std::u16string all(doc.MaxCharacters(0, doc.ByteSize()), u'#');
    int calls = 0;
    const auto stopped =
        doc.ConvertLines(0, doc.ByteSize(), all.data(), [&](std::size_t done, std::size_t total) {
            EXPECT_LE(done, total);
            return ++calls < 2;
        });
    EXPECT_FALSE(stopped.has_value());
    EXPECT_EQ(calls, 2);
}

}  // namespace
