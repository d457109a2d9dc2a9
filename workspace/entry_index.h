#pragma once

// The records of an archive's file entries by base name, from one walk of its central
// directory, so that a listing looks every workspace file up without walking again.

#include <minizip/unzip.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace workspace {

class EntryRecordIndex {
  public:
    // Walks the archive at the device path `archivePath` once. None when the archive cannot be
    // opened or has no first entry, the cases in which a lookup by name reports that the
    // archive cannot be opened.
    static std::optional<EntryRecordIndex> Build(const char16_t* archivePath);

    // The record that a lookup of `nameBytes` by base name gives: that of the first entry in
    // central-directory order whose base name equals the part of `nameBytes` after its last
    // '\', ASCII letters folded. Null when no entry matches.
    const unz_file_info* Find(std::string_view nameBytes) const;

    std::size_t size() const { return m_records.size(); }

  private:
    // Base names with ASCII lower-case letters folded to upper case, as the name comparison
    // folds them: two names compare equal exactly when their folded forms are equal.
    static std::string FoldedKey(std::string_view baseName);

    std::unordered_map<std::string, unz_file_info> m_records;
};

}  // namespace workspace
