#pragma once

// The texts and captions of the archive operations' message boxes. The free workers show the
// detailed message under "r1ivuva" ("r1ivuva Error" when a single entry's archive cannot be
// opened); the members of CUnzipArchive add their summary under "Unzip".

#include <string_view>

namespace archive {

inline constexpr std::u16string_view kWorkerCaption = u"r1ivuva";
inline constexpr std::u16string_view kEntryWorkerCaption = u"r1ivuva Error";
inline constexpr std::u16string_view kMemberCaption = u"Unzip";

inline constexpr std::u16string_view kErrorOpeningZipFile = u"Error opening ZIP file";
inline constexpr std::u16string_view kErrorOpenZipFile = u"Error open ZIP file";
inline constexpr std::u16string_view kErrorOpeningOutputFiles = u"Error opening output file(s)";
inline constexpr std::u16string_view kErrorWritingOutputFiles = u"Error writing output file(s)";
inline constexpr std::u16string_view kUnzipError = u"Unzip error";
inline constexpr std::u16string_view kRequestAFileError = u"Request a file error";
inline constexpr std::u16string_view kErrorReadingZipComment = u"Error reading ZIP comment";
inline constexpr std::u16string_view kErrorReadingZipInfo = u"Error reading ZIP info";

// Every message of the archive operations is a plain box with the error icon.
void ShowArchiveError(std::u16string_view text, std::u16string_view caption);

}  // namespace archive
