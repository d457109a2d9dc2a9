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
#include "platform/name_converter.h"
#include "platform/settings.h"
#include "platform/text_utf.h"

namespace workspace {
namespace {

// What the walk learns of the names that are not ASCII; ASCII names fit every rule.
struct NameFacts {
    bool anyNonAscii = false;
    bool allFlagged = true;
    bool allUtf8 = true;
    // Every non-ASCII name, each followed by a NUL, so that no pair spans two names.
    std::string together;
};

NameFacts FactsOf(const archive::CentralDirectory& walked) {
    NameFacts facts;
    for (const archive::CentralDirectory::Entry& entry : walked) {
        const std::string_view bytes = walked.NameOf(entry);
        if (platform::IsAscii(bytes)) {
            continue;
        }
        facts.anyNonAscii = true;
        facts.allFlagged = facts.allFlagged && (entry.flag & archive::kUtf8NameFlag) != 0;
        facts.allUtf8 = facts.allUtf8 && platform::IsMultiByteUtf8(bytes);
        facts.together.append(bytes);
        facts.together.push_back('\0');
    }
    return facts;
}

bool AllBig5(std::string_view together) {
    while (!together.empty()) {
        const std::size_t end = together.find('\0');
        const std::u16string name = NameBytesToWide(together.substr(0, end), 950);
        if (std::any_of(name.begin(), name.end(), platform::IsByteEscape)) {
            return false;
        }
        together.remove_prefix(end + 1);
    }
    return true;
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
    // An all-ASCII archive has every non-ASCII name flagged, trivially: UTF-8 suits it, and lets
    // a destination folder of any name work.
    if (facts.allFlagged || (facts.anyNonAscii && facts.allUtf8)) {
        return platform::kUtf8CodePage;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(facts.together.data());
    const auto length =
        static_cast<std::int32_t>(std::min<std::size_t>(facts.together.size(), INT32_MAX - 1));
    // The terminator of the string stands behind the last byte, as the detection reads it.
    if (DetectChineseCodePage(bytes, length) == 950 && AllBig5(facts.together)) {
        return 950;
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
