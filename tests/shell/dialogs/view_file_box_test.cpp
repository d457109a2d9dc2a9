// The View-file dialog's box converts only the lines it shows, and what it shows, selects and
// copies is what the one conversion of the whole text gives (ConvertDisplayText, then the box's
// lines and reported form): over GBK, Big5, UTF-8 and Latin-1 texts with long lines, pairs
// across the box's index blocks, lead bytes before line ends and at the end; and Ctrl+A, Ctrl+C
// of a 64 MiB text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <cstdint>
#include <filesystem>
#include <string>

#include "encoding/display_text.h"
#include "framework/text_lines.h"
#include "framework/text_view.h"
#include "shell/dialogs/view_file_dlg.h"
#include "tests/shell/dialogs/dialog_environment.h"
#include "tests/support/host_files.h"
#include "tests/support/row_name.h"
#include "view/resource_ids.h"

namespace {

using dialogs_test::DialogEnvironment;
using test_support::PrintTo;

// What the dialog converted whole before it converted only what it shows: the code page of the
// first 1000 bytes, the text to its first NUL, one conversion.
std::u16string WholeConversion(const std::string& bytes) {
    const std::string terminated = bytes + '\0';
    const std::span<const char> text(terminated.data(), bytes.size());
    std::u16string wide(encoding::DisplayTextCapacity(text), u'\0');
    wide.resize(encoding::ConvertDisplayText(text, wide.data(),
                                             encoding::DetectionWindow::FirstThousandBytes));
    return wide;
}

framework::TextView& BoxOf(framework::CDialog& dialog) {
    auto* box =
        dynamic_cast<framework::TextView*>(dialog.GetDlgItem(ids::IDC_VIEW_TEXT)->GetSafeHwnd());
    if (box == nullptr) {
        throw std::runtime_error("the View dialog has no text box");
    }
    return *box;
}

void Press(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
}

std::string Gbk(std::uint32_t n) {
    // Lead bytes 0x81..0xFE, trail bytes 0x40..0xFE without 0x7F: all GBK pairs.
    const auto lead = static_cast<char>(0x81 + n % 126);
    auto trail = static_cast<unsigned char>(0x40 + (n / 126) % 190);
    if (trail >= 0x7F) {
        ++trail;
    }
    return {lead, static_cast<char>(trail)};
}

std::string Big5(std::uint32_t n) {
    const auto lead = static_cast<char>(0xA4 + n % 0x2F);
    const auto trail = static_cast<char>(0xA1 + (n / 0x2F) % 0x5E);
    return {lead, trail};
}

std::string Repeated(std::string (*pair)(std::uint32_t), std::uint32_t from, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += pair(from + static_cast<std::uint32_t>(i));
    }
    return text;
}

// Short lines of odd lengths, so that pairs straddle the box's 2 KiB chunks and 64 KiB blocks,
// with every line end and a lone lead byte before some of them.
std::string ShortLines(std::string (*pair)(std::uint32_t), std::size_t bytes) {
    std::string text;
    std::uint32_t n = 0;
    while (text.size() < bytes) {
        text += Repeated(pair, n * 31, 1 + n % 29);
        if (n % 3 == 0) {
            text += "ab";
        }
        if (n % 7 == 0) {
            text += pair(n)[0];  // a lead byte whose trail would be the line end
        }
        text += n % 4 == 0 ? "\r\n" : n % 4 == 1 ? "\n" : n % 4 == 2 ? "\r" : "\n\r\n";
        ++n;
    }
    return text;
}

// UTF-16 with its byte order mark: lines of every line end, a long line with a surrogate pair
// across the cut of its first piece, a lone surrogate, and many blocks.
std::string Utf16WithMark(bool little, std::string tail) {
    std::u16string text;
    for (int i = 0; i < 12000; ++i) {
        text += u"\u4E2D\u6587 line " + std::u16string(static_cast<std::size_t>(i % 9), u'x');
        text += i % 3 == 0 ? u"\r\n" : i % 3 == 1 ? u"\n" : u"\r";
    }
    text += std::u16string(4095, u'a') + u"\U0001F600" + std::u16string(6000, u'b') + u"\n";
    text += u"lone \xD800 surrogate\u2029after";
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes + tail;
}

struct BoxRow {
    const char* name;
    std::string (*bytes)();
};

const BoxRow kRows[] = {
    {"GbkShortLinesAcrossBlocks", [] { return ShortLines(Gbk, 300000); }},
    {"GbkLongLines",
     [] {
         // Pieces of 4,096 characters of a 30,000-pair line, one starting on an odd byte.
         return Repeated(Gbk, 0, 20) + "\r\n" + Repeated(Gbk, 7, 30000) + "\n" + "x" +
                Repeated(Gbk, 11, 9000) + "\r\n" + std::string(70000, 'a') + "\n" +
                Repeated(Gbk, 3, 4096) + "\n" + Repeated(Gbk, 5, 4096) + "\r\n" + "end";
     }},
    {"GbkLeadBytesAtLineEndsAndAtTheEnd",
     [] {
         return Repeated(Gbk, 0, 600) + "\xD6\n" + Repeated(Gbk, 1, 600) + "\xD6\r\n" +
                Repeated(Gbk, 2, 70000) + "\xD6\r" + "tail\xD6";
     }},
    {"Big5ShortLinesAcrossBlocks", [] { return ShortLines(Big5, 200000) + "\xA4"; }},
    {"Utf8WithUnicodeLineEnds",
     [] {
         std::string text;
         for (int i = 0; i < 3000; ++i) {
             text += "\xE4\xB8\xAD\xE6\x96\x87 line\xE2\x80\xA9paragraph\xEF\xB7\x90";
             text += i % 2 == 0 ? "\r\n" : "\n";
         }
         for (int i = 0; i < 5000; ++i) {
             text += "\xF0\x9F\x98\x80\xE4\xB8\xAD";  // a surrogate pair and a BMP character
         }
         return text;
     }},
    {"Latin1CarriageReturns",
     [] {
         std::string text;
         for (int i = 0; i < 20000; ++i) {
             text += "caf\xE9 \xA0 line\r";
         }
         return text + std::string(9000, '\xE9');
     }},
    {"Utf16LittleEndian", [] { return Utf16WithMark(true, std::string("\0\0hidden", 8)); }},
    {"Utf16BigEndianOddLastByte", [] { return Utf16WithMark(false, "\x4E"); }},
    {"Utf8WithMarkCutShort",
     [] {
         std::string text = "\xEF\xBB\xBF";
         for (int i = 0; i < 5000; ++i) {
             text += "\xE4\xB8\xAD\xE6\x96\x87 line\r\n";
         }
         return text + "\xE6\x96";  // the last character cut short
     }},
    {"NulEndsTheText", [] { return ShortLines(Gbk, 100000) + std::string(1, '\0') + "hidden"; }},
};

class ViewFileBoxTest : public testing::TestWithParam<BoxRow> {};

TEST_P(ViewFileBoxTest, ShowsSelectsAndCopiesTheWholeConversion) {
    const std::string bytes = GetParam().bytes();
    const std::u16string whole = WholeConversion(bytes);
    const framework::TextLines lines(whole);
    DialogEnvironment env;
    const std::filesystem::path file = env.Root() / "shown.txt";
    test_support::WriteBytes(file, bytes);

    CViewFileDlg dialog(env.DevicePath(file).c_str());
    const dialogs_test::DialogRun run = env.Run(dialog, [&](framework::CDialog& d) {
        framework::TextView& box = BoxOf(d);
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            ASSERT_EQ(box.LineText(i), framework::BoxText(lines.Text(i))) << "line " << i;
        }
        EXPECT_EQ(box.LineCount(), lines.Count());
        Press(box, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(box.LineOf(box.OffsetAt(QPoint(20, box.viewport()->height() - 2))),
                  lines.Count() - 1);
        QApplication::clipboard()->clear();
        Press(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box.SelectionEnd(), whole.size());
        Press(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdU16String(), framework::BoxText(whole));
    });
    EXPECT_EQ(run.Text(ids::IDC_VIEW_TEXT), framework::BoxText(whole));
    EXPECT_EQ(dialog.GetText(), whole);
}

INSTANTIATE_TEST_SUITE_P(Texts, ViewFileBoxTest, testing::ValuesIn(kRows), test_support::RowName());

// 64 MiB of GBK text in lines of every length and line end, with invalid bytes where they hurt
// most: lone lead bytes before line ends, lone 0x80 and 0xFF, a lead byte as the last byte.
// Ctrl+A and Ctrl+C put on the clipboard what the whole conversion reports.
TEST(ViewFileLargeText, SelectAllAndCopyGiveTheWholeConversion) {
    std::string bytes;
    bytes.reserve((64u << 20) + 64);
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    bytes += Repeated(Gbk, 0, 400);  // GBK decides the code page
    while (bytes.size() < (64u << 20)) {
        const std::uint32_t r = next();
        const std::uint32_t kind = r % 100;
        if (kind < 70) {
            bytes += Gbk(r);
        } else if (kind < 85) {
            bytes += static_cast<char>('a' + r % 26);
        } else if (kind < 95) {
            if (r % 9 == 0) {
                bytes += Gbk(r)[0];
            }
            const char* ends[] = {"\n", "\r\n", "\r"};
            bytes += ends[(r >> 4) % 3];
        } else if (kind < 97) {
            bytes += (r & 1) != 0 ? '\x80' : '\xFF';
        } else if (r % 50 == 0) {
            bytes += Repeated(Gbk, r, 5000 + r % 7000);  // a line of pieces
        }
    }
    bytes += "\xD6";
    const std::u16string reported = framework::BoxText(WholeConversion(bytes));

    DialogEnvironment env;
    const std::filesystem::path file = env.Root() / "large.txt";
    test_support::WriteBytes(file, bytes);
    CViewFileDlg dialog(env.DevicePath(file).c_str());
    env.Run(dialog, [&](framework::CDialog& d) {
        framework::TextView& box = BoxOf(d);
        QApplication::clipboard()->clear();
        Press(box, Qt::Key_A, Qt::ControlModifier);
        Press(box, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        ASSERT_EQ(static_cast<std::size_t>(copied.size()), reported.size());
        EXPECT_TRUE(std::u16string_view(reinterpret_cast<const char16_t*>(copied.utf16()),
                                        static_cast<std::size_t>(copied.size())) == reported);
    });
}

}  // namespace
