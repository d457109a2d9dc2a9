#pragma once

// The code page of an archive's names, decided from its central directory when it is opened,
// so that every byte path of that open (the workspace, the placeholders, the listing, View,
// Extract, Extract all and Property) reads and writes names through one code page.

#include <cstdint>
#include <optional>

#include "archive/central_directory.h"

namespace workspace {

// From one walk of the central directory of the archive at `archivePath`:
// - UTF-8 (platform::kUtf8CodePage) when every name that is not plain ASCII has flag bit 11,
//   or when every name is valid UTF-8 and at least one holds a multi-byte character;
// - else 950 when every name that is not plain ASCII is valid Big5 and DetectChineseCodePage
//   over all names together answers 950;
// - else 936, which is also the answer for an archive that cannot be opened.
std::uint32_t NameCodePageOf(const char16_t* archivePath);
// The same from a walk already made; none stands for an archive that cannot be opened.
std::uint32_t NameCodePageOf(const std::optional<archive::CentralDirectory>& walked);

// Makes the platform's ANSI code page that of the names of the archive at `archivePath`, unless
// DUNMERE_ACP fixes it; then the archive is not read.
void FollowArchiveNameCodePage(const char16_t* archivePath);
// The same from a walk of that archive already made.
void FollowArchiveNameCodePage(const std::optional<archive::CentralDirectory>& walked);

}  // namespace workspace
