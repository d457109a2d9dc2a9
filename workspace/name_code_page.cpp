#include "workspace/name_code_page.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "archive/zip_handle.h"
#include "encoding/code_page_converter.h"
#include "encoding/code_page_detection.h"
#include "platform/ascii_fold.h"
#include "platform/charset_detector.h"
#include "platform/code_pages.h"
#include "platform/name_converter.h"
#include "platform/settings.h"
#include "platform/text_utf.h"

namespace workspace {
namespace {

// ICU's detector reads Korean names as EUC-KR surely only over this many bytes of names, and
// is trusted from this confidence on.
constexpr std::size_t kKoreanGuessBytes = 40;
constexpr int kSureConfidence = 50;

// What the walk learns of the names that decide the code page: those that are not ASCII and
// do not say themselves that they are UTF-8. ASCII names fit every rule.
struct NameFacts {
    bool anyNonAscii = false;
    bool allUtf8 = true;
    // Every such name, each followed by a NUL, so that no pair spans two names.
    std::string together;
};

NameFacts FactsOf(const archive::CentralDirectory& walked) {
    NameFacts facts;
    for (const archive::CentralDirectory::Entry& entry : walked) {
        const std::string_view bytes = walked.NameOf(entry);
        if (walked.HasOwnUtf8Name(entry) || platform::IsAscii(bytes)) {
            continue;
        }
        facts.anyNonAscii = true;
        facts.allUtf8 = facts.allUtf8 && platform::IsMultiByteUtf8(bytes);
        facts.together.append(bytes);
        facts.together.push_back('\0');
    }
    return facts;
}

// Calls `each` with every name of `together` until it returns false; false then.
template <typename Each>
bool EveryName(std::string_view together, Each each) {
    while (!together.empty()) {
        const std::size_t end = std::min(together.find('\0'), together.size());
        if (!each(together.substr(0, end))) {
            return false;
        }
        together.remove_prefix(std::min(end + 1, together.size()));
    }
    return true;
}

// Every name reads in `codePage` without a byte that no character takes.
bool AllValidIn(std::string_view together, std::uint32_t codePage) {
    return EveryName(together, [codePage](std::string_view name) {
        const std::u16string wide = encoding::NameBytesToWide(name, codePage);
        return std::none_of(wide.begin(), wide.end(), platform::IsByteEscape);
    });
}

// Every byte above 0x7F of every name is the lead byte of a pair of `row`. windows-936-2000
// maps every such pair, so for 936 this is exactly validity, and costs no conversion.
bool AllPairsOf(std::string_view together, const platform::CodePageRow& row) {
    return EveryName(together, [&row](std::string_view name) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
        for (std::size_t i = 0; i < name.size();) {
            const std::size_t n = platform::NameCharLength(bytes + i, name.size() - i, row);
            if (n == 1 && bytes[i] >= 0x80) {
                return false;
            }
            i += n;
        }
        return true;
    });
}

// The pairs of `row` whose lead byte `lead` accepts, counted over every name.
template <typename Accepts>
std::size_t PairsOf(std::string_view together, const platform::CodePageRow& row, Accepts accepts) {
    std::size_t count = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(together.data());
    for (std::size_t i = 0; i < together.size();) {
        const std::size_t n = platform::NameCharLength(bytes + i, together.size() - i, row);
        count += n == 2 && accepts(bytes[i], bytes[i + 1]);
        i += n;
    }
    return count;
}

// Shift-JIS: every name valid there, and more kana pairs (lead bytes 0x82 and 0x83, read as
// Shift-JIS reads them) than pairs of GB2312's hanzi area (read as GBK reads them): kana are
// in nearly every Japanese name and in almost no Chinese one.
bool LooksJapanese(const NameFacts& facts) {
    const std::size_t kana =
        PairsOf(facts.together, platform::CodePageOf(932),
                [](unsigned char lead, unsigned char) { return lead == 0x82 || lead == 0x83; });
    const std::size_t hanzi = PairsOf(
        facts.together, platform::CodePageOf(936), [](unsigned char lead, unsigned char trail) {
            return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
        });
    return kana > hanzi && AllValidIn(facts.together, 932);
}

// Korean: ICU's charset detector sure of EUC-KR over enough name bytes, and every name valid in
// 949.
bool LooksKorean(const NameFacts& facts) {
    if (facts.together.size() < kKoreanGuessBytes) {
        return false;
    }
    // The detector reads text: names a line each.
    std::string lines = facts.together;
    std::replace(lines.begin(), lines.end(), '\0', '\n');
    const auto guess = platform::GuessCodePage(lines);
    return guess && guess->codePage == 949 && guess->confidence >= kSureConfidence &&
           AllValidIn(facts.together, 949);
}

// Western DOS: names that none of the two-byte code pages reads (each of them finds a name it
// cannot read), and whose bytes above 0x7F all read as letters in 850. The letters keep a
// Chinese archive with a name or two of bytes that no code page takes away from 850: GBK's
// hanzi bytes read as box drawing there.
bool LooksWestern(const NameFacts& facts) {
    return !AllPairsOf(facts.together, platform::CodePageOf(936)) &&
           !AllValidIn(facts.together, 950) && !AllValidIn(facts.together, 932) &&
           !AllValidIn(facts.together, 949) && EveryName(facts.together, [](std::string_view name) {
               return platform::NonAsciiAreLetters(encoding::NameBytesToWide(name, 850));
           });
}

// Whether the names fit `row`, the rows asked in their order of place.
bool Fits(const platform::CodePageRow& row, const NameFacts& facts) {
    switch (row.number) {
        case platform::kUtf8CodePage:
            // An archive whose names all say they are UTF-8, or are ASCII, has no name of
            // another code page: UTF-8 suits it, and lets a destination folder of any name work.
            return !facts.anyNonAscii || facts.allUtf8;
        case 950: {
            const auto* bytes = reinterpret_cast<const unsigned char*>(facts.together.data());
            const auto length = static_cast<std::int32_t>(
                std::min<std::size_t>(facts.together.size(), INT32_MAX - 1));
            // The terminator of the string stands behind the last byte, as the detection reads
            // it.
            return encoding::DetectChineseCodePage(bytes, length) == 950 &&
                   AllValidIn(facts.together, 950);
        }
        case 932:
            return LooksJapanese(facts);
        case 949:
            return LooksKorean(facts);
        case 850:
            return LooksWestern(facts);
        default:
            return true;  // 936 settles it
    }
}

}  // namespace

std::uint32_t NameCodePageOf(const char16_t* archivePath) {
    return NameCodePageOf(archive::CentralDirectory::Read(archivePath));
}

std::uint32_t NameCodePageOf(const std::optional<archive::CentralDirectory>& walked) {
    if (!walked) {
        return 936;
    }
    const NameFacts facts = FactsOf(*walked);
    for (int place = 1; place <= static_cast<int>(platform::kCodePageRows.size()); ++place) {
        for (const platform::CodePageRow& row : platform::kCodePageRows) {
            if (row.namePlace == place && Fits(row, facts)) {
                return row.number;
            }
        }
    }
    return 936;
}

void FollowArchiveNameCodePage(const char16_t* archivePath) {
    if (platform::AnsiCodePageFixed()) {
        return;
    }
    platform::FollowNameCodePage(NameCodePageOf(archivePath));
}

void FollowArchiveNameCodePage(const std::optional<archive::CentralDirectory>& walked) {
    if (platform::AnsiCodePageFixed()) {
        return;
    }
    platform::FollowNameCodePage(NameCodePageOf(walked));
}

}  // namespace workspace
