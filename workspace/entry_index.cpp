#include "workspace/entry_index.h"

#include <memory>

#include "archive/compare_no_case.h"
#include "archive/entry_base_name.h"
#include "archive/zip_handle.h"
#include "platform/settings.h"

namespace workspace {

std::optional<EntryRecordIndex> EntryRecordIndex::Build(const char16_t* archivePath) {
    // The same open, names and records as a lookup by name, so every name finds what such a
    // lookup would find: a walk that stops early at an unreadable record stops here too.
    const archive::ZipHandle zip = archive::OpenZipAtFirstEntry(archivePath);
    if (!zip) {
        return std::nullopt;
    }
    EntryRecordIndex index;
    index.m_codePage = platform::AnsiCodePage();
    auto name = std::make_unique<archive::EntryNameBuffer>();
    do {
        const std::optional<std::string_view> base =
            EntryBaseName(zip.get(), *name, index.m_codePage);
        if (!base) {
            continue;
        }
        // The first entry of a base name wins, as the search in central-directory order finds
        // it first; later ones are not read.
        const auto [slot, inserted] =
            index.m_records.try_emplace(FoldedName(*base, index.m_codePage));
        if (inserted) {
            slot->second = unz_file_info{};
            archive::ReadCurrentEntryRecord(zip.get(), &slot->second);
        }
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return index;
}

const unz_file_info* EntryRecordIndex::Find(std::string_view nameBytes) const {
    const std::string_view base = RequestBaseName(nameBytes, m_codePage);
    const auto it = m_records.find(FoldedName(base, m_codePage));
    return it == m_records.end() ? nullptr : &it->second;
}

}  // namespace workspace
