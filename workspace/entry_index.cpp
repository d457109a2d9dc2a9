#include "workspace/entry_index.h"

#include "archive/entry_base_name.h"
#include "archive/zip_handle.h"

namespace workspace {

std::optional<EntryRecordIndex> EntryRecordIndex::Build(const char16_t* archivePath) {
    // The same open, names and records as a lookup by name, so every name finds what such a
    // lookup would find: a walk that stops early at an unreadable record stops here too.
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(archivePath);
    if (!zip) {
        return std::nullopt;
    }
    EntryRecordIndex index;
    archive::EntryNameBuffer name{};
    do {
        const std::optional<std::string_view> base = EntryBaseName(zip.get(), name);
        if (!base) {
            continue;
        }
        // The first entry of a base name wins, as the search in central-directory order finds
        // it first; later ones are not read.
        const auto [slot, inserted] = index.m_records.try_emplace(FoldedKey(*base));
        if (inserted) {
            slot->second = unz_file_info{};
            archive::ReadCurrentEntryRecord(zip.get(), &slot->second);
        }
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return index;
}

const unz_file_info* EntryRecordIndex::Find(std::string_view nameBytes) const {
    const std::size_t separator = nameBytes.rfind('\\');
    const std::string_view base =
        separator == std::string_view::npos ? nameBytes : nameBytes.substr(separator + 1);
    const auto it = m_records.find(FoldedKey(base));
    return it == m_records.end() ? nullptr : &it->second;
}

std::string EntryRecordIndex::FoldedKey(std::string_view baseName) {
    std::string key(baseName);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}

}  // namespace workspace
