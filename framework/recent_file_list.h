#pragma once

// The recent-file list: at most `size` paths, newest first, kept in the registry under
// HKEY_CURRENT_USER\<key> as string values named by `entryFormat` ("File%d": File1 the newest).
// Adding a path puts it on top; a path already in the list (compared without regard to ASCII
// letter case, as the device's file names are) moves to the top with the new spelling.

#include <string>
#include <string_view>
#include <vector>

namespace framework {

class CCmdUI;

class CRecentFileList {
  public:
    CRecentFileList(std::u16string registryKey, std::u16string entryFormat, int size,
                    int maxDisplayLength = 60);

    int GetSize() const { return static_cast<int>(m_names.size()); }
    // Entry `index`; empty for an unused entry or an index out of range.
    const std::u16string& operator[](int index) const;

    void Add(std::u16string_view path);
    void Remove(int index);

    // Loads the entries from the registry (missing or unreadable values leave them empty).
    void ReadList();
    // Writes the entries back: one value per used entry, unused ones deleted. False when the
    // registry could not be written.
    bool WriteList() const;

    // The File menu's update: with no entry, the item keeps its original text and is grayed;
    // otherwise it is replaced by one item per entry ("1 name", ids from the item's own on).
    void UpdateMenu(CCmdUI* cmdUI);
    // The label of entry `index` as a desktop user knows the file: its host path
    // ("1 /home/me/Documents/a.zip"; long paths abbreviated). The registry keeps the device path.
    std::u16string MenuLabel(int index) const;

    const std::u16string& RegistryKey() const { return m_registryKey; }
    std::u16string EntryName(int index) const;

  private:
    std::u16string m_registryKey;
    std::u16string m_entryFormat;
    int m_maxDisplayLength;
    std::vector<std::u16string> m_names;
    std::u16string m_originalText;
};

// A long path shortened for a menu label: the whole path when it has at most `maxLength`
// characters, else its first folder, "..." and as many trailing components as fit, else the
// last component alone. Components are separated by `separator`.
std::u16string AbbreviatePath(std::u16string_view path, int maxLength, char16_t separator = u'\\');

}  // namespace framework
