#include "archive/find_entry_by_base_name.h"

#include "archive/compare_no_case.h"
#include "archive/entry_base_name.h"

int FindEntryByBaseName(unzFile zip, const char* name) {
    const char* wanted = RequestBaseName(name);
    int result = 1;
    archive::EntryNameBuffer entryName{};
    do {
        if (const auto base = EntryBaseName(zip, entryName)) {
            result = CompareNoCase(wanted, base->data());
            if (result == 0) {
                return 0;
            }
        }
    } while (unzGoToNextFile(zip) == UNZ_OK);
    return result;
}
