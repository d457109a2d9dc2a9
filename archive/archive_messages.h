#pragma once

// The texts and captions of the archive operations' message boxes. The free workers show the
// detailed message under "r1ivuva" ("r1ivuva Error" when a single entry's archive cannot be
// opened); the members of CUnzipArchive add their summary under "Unzip".
//
// A box that shows a failure where it is met goes with the failure's trace line
// (platform/failure_trace.h): the operation, the archive and the cause that the failing call
// gave. A summary box after it writes no line of its own, so one failure has one line.

#include <array>
#include <string>
#include <string_view>

namespace archive {

inline constexpr std::u16string_view kWorkerCaption = u"r1ivuva";
inline constexpr std::u16string_view kEntryWorkerCaption = u"r1ivuva Error";
inline constexpr std::u16string_view kMemberCaption = u"Unzip";

inline constexpr std::u16string_view kErrorOpeningZipFile = u"Error opening ZIP file";
inline constexpr std::u16string_view kErrorOpenZipFile = u"Error open ZIP file";
inline constexpr std::u16string_view kErrorOpeningOutputFiles = u"Error opening output file(s)";
inline constexpr std::u16string_view kErrorWritingOutputFiles = u"Error writing output file(s)";
// An entry whose data is damaged: a read that failed, or a size or CRC-32 other than stated.
inline constexpr std::u16string_view kErrorReadingZipFile = u"Error reading ZIP file";
inline constexpr std::u16string_view kUnzipError = u"Unzip error";
inline constexpr std::u16string_view kRequestAFileError = u"Request a file error";
inline constexpr std::u16string_view kErrorReadingZipComment = u"Error reading ZIP comment";
inline constexpr std::u16string_view kErrorReadingZipInfo = u"Error reading ZIP info";

// Every text and caption above, for the catalogues of their translations.
inline constexpr std::array kMessageTexts = {
    kWorkerCaption,    kEntryWorkerCaption,      kMemberCaption,           kErrorOpeningZipFile,
    kErrorOpenZipFile, kErrorOpeningOutputFiles, kErrorWritingOutputFiles, kErrorReadingZipFile,
    kUnzipError,       kRequestAFileError,       kErrorReadingZipComment,  kErrorReadingZipInfo,
};

// The operations as trace lines name them, one per member of CUnzipArchive.
inline constexpr std::string_view kOpenOperation = "Open";  // the placeholders of an open
inline constexpr std::string_view kExtractAllOperation = "Extract all";
inline constexpr std::string_view kExtractOperation = "Extract";             // several names
inline constexpr std::string_view kExtractEntryOperation = "Extract entry";  // one name: View
inline constexpr std::string_view kEntryInfoOperation = "Entry info";
inline constexpr std::string_view kArchiveInfoOperation = "Archive info";
inline constexpr std::string_view kCommentOperation = "Comment";

// What a failure's trace line names: the operation and the archive's device path.
struct TraceSubject {
    std::string_view operation;
    const char16_t* archive = nullptr;
};

// Every message of the archive operations is a plain box with the error icon. This form is for
// a summary of a failure whose line was written where it was met.
void ShowArchiveError(std::u16string_view text, std::u16string_view caption);

// The box of a failure met here, after its trace line with `cause`.
void ShowArchiveError(std::u16string_view text, std::u16string_view caption,
                      const TraceSubject& subject, std::string_view cause);

// The trace line alone: for a failure whose only box is the summary that follows it.
void TraceArchiveFailure(const TraceSubject& subject, std::string_view cause);

// `cause` about the entry named by the name bytes `name`: 'entry "NAME": CAUSE'. Empty when the
// trace is off.
std::string EntryCause(std::string_view name, std::string_view cause);

}  // namespace archive
