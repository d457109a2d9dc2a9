#pragma once

// The code page of an archive's names, decided from its central directory when it is opened,
// so that every byte path of that open (the workspace, the placeholders, the listing, View,
// Extract, Extract all and Property) reads and writes names through one code page.

#include <cstdint>
#include <optional>

#include "archive/central_directory.h"

namespace workspace {

// From one walk of the central directory of the archive at `archivePath`, by the names that do
// not say themselves that they are UTF-8 (flag bit 11), which are UTF-8 whatever this decides;
// of those, only the names that are not plain ASCII count. The rows of the code page table are
// asked in their order of place:
// - UTF-8 (platform::kUtf8CodePage) when no such name is left, or every one is valid UTF-8
//   with a multi-byte character;
// - 950 when every such name is valid Big5 and DetectChineseCodePage over all of them together
//   answers 950;
// - 932 when every such name is valid Shift-JIS and the kana pairs (lead bytes 0x82 and 0x83)
//   outnumber the pairs of GB2312's hanzi area;
// - 949 when every such name is valid there and ICU's charset detector is sure of EUC-KR over
//   at least 40 bytes of them;
// - 850 when each of 936, 950, 932 and 949 finds a name it cannot read, and every byte above
//   0x7F of them reads as a letter in 850;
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
