/*
 * Compares base names forward from the handle's current entry, so the caller's starting position
 * decides which entries are seen.
 */
#include "archive/find_entry_by_base_name.h"

#include <memory>
#include <string>

#include "archive/compare_no_case.h"
#include "archive/entry_base_name.h"
#include "platform/settings.h"

int FindEntryByBaseName(unzFile zip, const char* name) {
    const std::uint32_t codePage = platform::AnsiCodePage();
    const std::string wanted(RequestBaseName(std::string_view(name), codePage));
    // Starts non-zero so that a walk in which no entry yields a base name still counts as no
    // match.
    int result = 1;
    auto entryName = std::make_unique<archive::EntryNameBuffer>();
    do {
        if (const auto base = EntryBaseName(zip, *entryName, codePage)) {
            result = CompareNoCase(wanted.c_str(), base->data(), codePage);
            if (result == 0) {
                return 0;
            }
        }
    } while (unzGoToNextFile(zip) == UNZ_OK);
    return result;
}
