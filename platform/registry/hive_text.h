#pragma once

// The text form of a hive: the .reg export syntax, in UTF-8.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Dunmere\Unzip\Recent File List]
//   "File1"="\\My Documents\\a.zip"
//   @="the default value"
//   "Count"=dword:00000004
//   "Blob"=hex:01,02,ff
//   "Other"=hex(7):61,00,00
//
// Strings escape only '\' and '"'. A hex list may continue over several lines, each but the
// last ending in '\'. Lines starting with ';' are comments. The header may also be the later
// "Windows Registry Editor Version 5.00"; the text stays UTF-8 either way. Deletion entries
// ("[-key]", "name"=-) belong to patch files, not to a hive, and make the text unparseable, as
// does every line that is not one of the forms above.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/hive_document.h"

namespace platform::registry {

struct HiveParseResult {
    std::optional<HiveDocument> document;  // none when the text cannot be parsed
    std::size_t errorLine = 0;             // 1-based line of the first fault
    std::string error;                     // what is wrong there
};

// Parses a hive whose sections must all lie under `rootName` ("HKEY_CURRENT_USER"). An empty
// text is an empty hive. Sections that name the same key are merged; a later value of the same
// name replaces an earlier one, as importing the file would.
HiveParseResult ParseHiveText(std::string_view text, std::string_view rootName);

// The text of `document` under `rootName`. Strings that the quoted form cannot carry (a NUL or
// a line break in them) are written as hex(1) with a terminator, which reads back the same.
std::string WriteHiveText(const HiveDocument& document, std::string_view rootName);

}  // namespace platform::registry
