/*
 * Builds the list of storage cards, each a device name paired with a host folder, from one of two
 * sources. A DUNMERE_STORAGE_CARDS value, even an empty one, is parsed as `name=path` pairs and
 * replaces detection; otherwise the process's mount table is searched for mounts directly inside
 * the user's folder under /media or /run/media. Both parsers check a name and then hand it to
 * AddCard, so cards keep the order of their source and the first of a name wins.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ascii_fold.h"
#include "platform/device_path.h"
#include "platform/path_components.h"
#include "platform/settings.h"
#include "platform/text_utf.h"
#include "platform/user_account.h"

namespace platform {
namespace {

// Adds a card unless its name is taken (by an earlier card or by "My Documents").
void AddCard(std::vector<StorageCard>& cards, std::u16string name, std::string hostPath) {
    if (EqualsNoCaseAscii(name, kMyDocumentsName)) {
        return;
    }
    // ASCII case is ignored here, so after `Card` a later `CARD` is dropped together with its
    // path.
    for (const auto& card : cards) {
        if (EqualsNoCaseAscii(card.name, name)) {
            return;
        }
    }
    cards.push_back({std::move(name), NormalizedHostPath(hostPath)});
}

// A card name has to stand as one component of a path, so separators and the two dot names are
// refused.
bool IsUsableName(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"\\/") == std::u16string_view::npos;
}

// Mount points in mountinfo escape space, tab, newline and backslash as three octal digits.
std::string UnescapeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        // For example `\040` gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without three
        // octal digits after it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // Three octal digits reach 511, more than a byte holds; such a value, and zero, stay
            // in their escaped form.
            if (value > 0 && value < 256) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

}  // namespace

std::vector<StorageCard> StorageCardsFromSetting(std::string_view setting) {
    std::vector<StorageCard> cards;
    while (!setting.empty()) {
        const auto end = setting.find(';');
        const auto pair = setting.substr(0, end);
        setting = end == std::string_view::npos ? std::string_view() : setting.substr(end + 1);
        // Only the first `=` splits the pair, so a path may contain `=` but not `;`. Pairs without
        // a usable name or a path are skipped, and the rest still count.
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos) {
            continue;
        }
        std::u16string name = Utf8ToUtf16(pair.substr(0, eq));
        const auto path = pair.substr(eq + 1);
        if (!IsUsableName(name) || path.empty()) {
            continue;
        }
        AddCard(cards, std::move(name), std::string(path));
    }
    return cards;
}

std::vector<StorageCard> StorageCardsFromMountInfo(std::string_view mountInfo,
                                                   std::string_view userName) {
    std::vector<StorageCard> cards;
    if (userName.empty()) {
        return cards;
    }
    const std::string prefixes[] = {"/media/" + std::string(userName) + "/",
                                    "/run/media/" + std::string(userName) + "/"};
    while (!mountInfo.empty()) {
        const auto end = mountInfo.find('\n');
        std::string_view line = mountInfo.substr(0, end);
        mountInfo = end == std::string_view::npos ? std::string_view() : mountInfo.substr(end + 1);
        // Fields: mount id, parent id, major:minor, root, mount point, ...
        std::string_view field;
        // After five rounds `field` is the mount point. A line that ends before its fifth field
        // leaves it empty and is skipped; one that ends right after it is accepted.
        for (int i = 0; i < 5; ++i) {
            const auto space = line.find(' ');
            field = line.substr(0, space);
            line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
            if (space == std::string_view::npos && i < 4) {
                field = {};
                break;
            }
        }
        if (field.empty()) {
            continue;
        }
        // Unescaping has to follow the split: an unescaped space in the mount point would end the
        // field early.
        const std::string mountPoint = UnescapeMountField(field);
        for (const auto& prefix : prefixes) {
            if (!mountPoint.starts_with(prefix)) {
                continue;
            }
            // For user `u`, `/media/u/CARD` gives `CARD`, while `/media/u/CARD/sub` lies deeper
            // and is no card.
            const std::string_view last = std::string_view(mountPoint).substr(prefix.size());
            if (last.empty() || last.find('/') != std::string_view::npos) {
                continue;
            }
            // A backslash in the folder name arrives as U+DC5C, so it passes IsUsableName.
            std::u16string name = HostBytesToUtf16(last);
            if (IsUsableName(name)) {
                AddCard(cards, std::move(name), mountPoint);
            }
        }
    }
    return cards;
}

std::vector<StorageCard> StorageCards() {
    if (auto setting = Setting("DUNMERE_STORAGE_CARDS")) {
        return StorageCardsFromSetting(*setting);
    }
    std::ifstream in("/proc/self/mountinfo");
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return StorageCardsFromMountInfo(text.str(), UserName());
}

}  // namespace platform
