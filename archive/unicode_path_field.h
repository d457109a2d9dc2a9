#pragma once

// Info-ZIP's Unicode Path extra field (kUnicodePathExtraId in zip_records.h, version 1): the
// entry's name in UTF-8, with the CRC-32 of the stored name it was written beside, so that a name
// changed since by a tool that knew nothing of the field is not replaced by a stale one.

#include <optional>
#include <string_view>

namespace archive {

// The UTF-8 name that the extra field `extra` holds for the stored name `storedName`; none when
// it holds no such field, a version other than 1, or a CRC-32 that is not the stored name's.
// Points into `extra`.
std::optional<std::string_view> UnicodePathOf(std::string_view extra, std::string_view storedName);

}  // namespace archive
