#pragma once

// The records of an archive's file entries by base name, from one walk of its central
// directory, so that a listing looks every workspace file up without walking again.

#include <minizip/unzip.h>

#include <cstdint>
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
    // Keyed by the base names as the name comparison folds them (FoldedName), in the name code
    // page of the walk.
    std::unordered_map<std::string, unz_file_info> m_records;
    std::uint32_t m_codePage = 0;
};

}  // namespace workspace
