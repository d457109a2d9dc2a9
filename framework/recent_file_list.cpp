/*
 * Keeps a fixed number of slots in which an empty string marks an unused one. Add and Remove shift
 * paths between the slots without changing their number, ReadList and WriteList exchange them with
 * the registry, and UpdateMenu shows them as menu items. The slot index ties these together: slot
 * i is the registry value and the label numbered i + 1, and the command i above the menu item's
 * own id. Changes stay in memory until WriteList is called.
 */
#include "framework/recent_file_list.h"

#include <algorithm>

#include "framework/cmd_ui.h"
#include "framework/menu.h"
#include "platform/ascii_fold.h"
#include "platform/device_path.h"
#include "platform/registry/registry.h"
#include "platform/text_utf.h"

namespace framework {
namespace {

namespace registry = platform::registry;

// Asks for the size first, then for the data. Anything but a non-empty string value reads as
// empty.
std::u16string ReadString(const registry::Key& key, std::u16string_view name) {
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    if (key.QueryValueW(name, &type, nullptr, &size) != registry::kErrorSuccess ||
        type != registry::kRegSz || size == 0) {
        return {};
    }
    // `size` counts bytes, and the extra unit leaves room to spare. "zip" with its terminator is 8
    // bytes: 5 units are allocated, cut to 4 below, then to 3 at the null.
    std::u16string text(size / sizeof(char16_t) + 1, u'\0');
    if (key.QueryValueW(name, &type, text.data(), &size) != registry::kErrorSuccess) {
        return {};
    }
    text.resize(std::min<std::size_t>(text.size(), size / sizeof(char16_t)));
    if (const std::size_t end = text.find(u'\0'); end != std::u16string::npos) {
        text.resize(end);
    }
    return text;
}

}  // namespace

// A negative size gives a list with no slots, on which Add and UpdateMenu's entry code do nothing.
CRecentFileList::CRecentFileList(std::u16string registryKey, std::u16string entryFormat, int size,
                                 int maxDisplayLength)
    : m_registryKey(std::move(registryKey)),
      m_entryFormat(std::move(entryFormat)),
      m_maxDisplayLength(maxDisplayLength),
      m_names(static_cast<std::size_t>(std::max(size, 0))) {}

const std::u16string& CRecentFileList::operator[](int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::u16string empty;
    if (index < 0 || index >= GetSize()) {
        return empty;
    }
    return m_names[static_cast<std::size_t>(index)];
}

void CRecentFileList::Add(std::u16string_view path) {
    if (m_names.empty() || path.empty()) {
        return;
    }
    // The entry that makes room: the same path when present, else the oldest. Device file names
    // are case-insensitive, so two spellings of one path are one entry.
    std::size_t slot = 0;
    // The last slot is not compared, since it is the one used when nothing else matches. In A, B,
    // C, adding B stops at slot 1 and gives B, A, C; adding D stops at slot 2 and gives D, A, B.
    while (slot + 1 < m_names.size() && !platform::EqualsNoCaseAscii(m_names[slot], path)) {
        ++slot;
    }
    for (; slot > 0; --slot) {
        m_names[slot] = std::move(m_names[slot - 1]);
    }
    m_names[0] = path;
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= GetSize()) {
        return;
    }
    m_names.erase(m_names.begin() + index);
    // Refills the end so that the slot count stays the same; WriteList then deletes the value of
    // the freed slot.
    m_names.emplace_back();
}

std::u16string CRecentFileList::EntryName(int index) const {
    const std::u16string number = platform::Utf8ToUtf16(std::to_string(index + 1));
    // Only the first "%d" is replaced: "File%d" with index 2 gives "File3". A format without one
    // gets the number appended.
    const std::size_t mark = m_entryFormat.find(u"%d");
    if (mark == std::u16string::npos) {
        return m_entryFormat + number;
    }
    return m_entryFormat.substr(0, mark) + number + m_entryFormat.substr(mark + 2);
}

void CRecentFileList::ReadList() {
    // Cleared first, so a missing key leaves an empty list instead of the old entries.
    std::fill(m_names.begin(), m_names.end(), std::u16string());
    const std::optional<registry::Key> key =
        registry::Key::Open(registry::Hive::CurrentUser, m_registryKey);
    if (!key) {
        return;
    }
    for (int i = 0; i < GetSize(); ++i) {
        m_names[static_cast<std::size_t>(i)] = ReadString(*key, EntryName(i));
    }
}

bool CRecentFileList::WriteList() const {
    std::vector<std::pair<std::u16string, std::u16string>> values;
    std::vector<std::u16string> unused;
    for (int i = 0; i < GetSize(); ++i) {
        const std::u16string& name = m_names[static_cast<std::size_t>(i)];
        if (name.empty()) {
            // Unused slots are deleted from the registry, or a later ReadList would bring back
            // paths already removed.
            unused.push_back(EntryName(i));
        } else {
            values.emplace_back(EntryName(i), name);
        }
    }
    bool written = true;
    if (!values.empty()) {
        written = registry::SetStringValues(registry::Hive::CurrentUser, m_registryKey, values);
    }
    if (!unused.empty()) {
        // The deletion stands before `&& written` so that it runs even when writing the values
        // failed.
        written =
            registry::DeleteValues(registry::Hive::CurrentUser, m_registryKey, unused) && written;
    }
    return written;
}

std::u16string CRecentFileList::MenuLabel(int index) const {
    const std::u16string hostPath =
        platform::HostBytesToUtf16(platform::HostPathFromDevice((*this)[index]));
    // The length limit applies to the path alone; the number and space come on top.
    return platform::Utf8ToUtf16(std::to_string(index + 1)) + u" " +
           AbbreviatePath(hostPath, m_maxDisplayLength, u'/');
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI) {
    if (cmdUI == nullptr) {
        return;
    }
    if (m_names.empty() || m_names[0].empty()) {
        // No entry: the item keeps the text it had before any entry replaced it.
        if (!m_originalText.empty()) {
            cmdUI->SetText(m_originalText);
        }
        cmdUI->Enable(false);
        return;
    }
    CMenu* menu = cmdUI->m_pMenu;
    if (menu == nullptr) {
        return;  // a button or a probe: the handler test decides
    }
    // Taken once, before the first entries replace the item; afterwards this position holds an
    // entry's label.
    if (m_originalText.empty()) {
        m_originalText = menu->GetMenuString(cmdUI->m_nIndex, MF_BYPOSITION);
    }
    const CommandId first = cmdUI->m_nID;
    // Covers every id the list can use, so the original item goes the first time and all former
    // entries go later, even when the list has become shorter.
    for (int i = 0; i < GetSize(); ++i) {
        menu->DeleteMenu(first + static_cast<CommandId>(i), MF_BYCOMMAND);
    }
    // Entries are numbered by position, so the list stops at the first unused one: the numbers
    // and the commands behind them stay those of the registry's values.
    unsigned index = cmdUI->m_nIndex;
    for (int i = 0; i < GetSize() && !m_names[static_cast<std::size_t>(i)].empty(); ++i) {
        menu->InsertMenu(index++, MF_STRING | MF_BYPOSITION, first + static_cast<CommandId>(i),
                         MenuLabel(i));
    }
    // At least one item was inserted, so this cannot fall below the starting index. From position
    // 5, three entries end at 7.
    cmdUI->m_nIndex = index - 1;  // the last item added
    cmdUI->m_nIndexMax = static_cast<unsigned>(menu->GetMenuItemCount());
    cmdUI->m_bEnableChanged = true;  // the new items are enabled
}

std::u16string AbbreviatePath(std::u16string_view path, int maxLength, char16_t separator) {
    const auto limit = static_cast<std::size_t>(std::max(maxLength, 0));
    if (path.size() <= limit) {
        return std::u16string(path);
    }
    const std::size_t lastSlash = path.find_last_of(separator);
    const std::u16string_view leaf =
        lastSlash == std::u16string_view::npos ? path : path.substr(lastSlash + 1);
    // The last component is never cut, so the result can be longer than `maxLength`.
    if (leaf.size() >= limit || lastSlash == std::u16string_view::npos) {
        return std::u16string(leaf);
    }
    // The first folder stays, then "...", then as many trailing components as fit.
    const std::size_t firstEnd =
        path.find(separator, !path.empty() && path.front() == separator ? 1 : 0);
    // For "/home/me/a.zip" the search skips the leading separator and the head is "/home/...". A
    // path whose only separator leads it has already returned above.
    const std::u16string head = std::u16string(path.substr(0, firstEnd + 1)) + u"...";
    std::u16string_view tail = leaf;
    std::size_t cut = lastSlash;
    // Each round tries one more folder. "/home/me/Documents/work/a.zip" with limit 24 takes "work"
    // (9 + 1 + 10 = 20) but not "Documents" (30), giving "/home/.../work/a.zip".
    while (true) {
        const std::size_t previous =
            cut == 0 ? std::u16string_view::npos : path.rfind(separator, cut - 1);
        // Stops at the first folder, which the head already shows.
        if (previous == std::u16string_view::npos || previous <= firstEnd) {
            break;
        }
        const std::u16string_view longer = path.substr(previous + 1);
        if (head.size() + 1 + longer.size() > limit) {
            break;
        }
        tail = longer;
        cut = previous;
    }
    std::u16string result = head + separator + std::u16string(tail);
    if (result.size() <= limit) {
        return result;
    }
    // The head may be too long even with the last component alone, so it is dropped next. With
    // limit 60, a 56-character name still fits behind ".../"; a longer one stands alone.
    result = u"..." + (separator + std::u16string(leaf));
    return result.size() <= limit ? result : std::u16string(leaf);
}

}  // namespace framework
