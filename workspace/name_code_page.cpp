#include "workspace/name_code_page.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "archive/zip_handle.h"
#include "encoding/code_page_converter.h"
#include "encoding/code_page_detection.h"
#include "platform/name_converter.h"
#include "platform/settings.h"

namespace workspace {
namespace {

bool IsAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// True when `name` (not ASCII) is valid UTF-8; each of its multi-byte characters is then one.
bool IsUtf8(std::string_view name) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    std::size_t i = 0;
    while (i < name.size()) {
        const unsigned char lead = bytes[i];
        std::size_t n = 1;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            n = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            n = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            n = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + n > name.size() || bytes[i + 1] < low || bytes[i + 1] > high) {
            return false;
        }
        for (std::size_t k = 2; k < n; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

// What the walk learns of the names that are not ASCII; ASCII names fit every rule.
struct NameFacts {
    bool anyNonAscii = false;
    bool allFlagged = true;
    bool allUtf8 = true;
    // Every non-ASCII name, each followed by a NUL, so that no pair spans two names.
    std::string together;
};

std::optional<NameFacts> WalkNames(const char16_t* archivePath) {
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(archivePath);
    if (!zip) {
        return std::nullopt;
    }
    NameFacts facts;
    auto name = std::make_unique<archive::EntryNameBuffer>();
    do {
        const unsigned long flag = archive::ReadCurrentEntryName(zip.get(), *name);
        const std::string_view bytes(name->data());
        if (IsAscii(bytes)) {
            continue;
        }
        facts.anyNonAscii = true;
        facts.allFlagged = facts.allFlagged && (flag & archive::kUtf8NameFlag) != 0;
        facts.allUtf8 = facts.allUtf8 && IsUtf8(bytes);
        facts.together.append(bytes);
        facts.together.push_back('\0');
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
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
    const std::optional<NameFacts> walked = WalkNames(archivePath);
    if (!walked) {
        return 936;
    }
    const NameFacts& facts = *walked;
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

}  // namespace workspace
