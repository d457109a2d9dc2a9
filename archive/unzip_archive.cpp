/*
 * Runs each archive operation from the path in m_szPath and turns the workers' result codes into a
 * flag, a count or a report. SetPath has to come first, since the empty path opens nothing.
 * Placeholders, extraction and testing are left to free functions; the last two also get Access(),
 * which lends them the password store and the observer. The entry info, comment and archive info
 * queries open the archive here, in a handle local to the call.
 */
#include "archive/unzip_archive.h"

#include <string>
#include <string_view>

#include "archive/archive_messages.h"
#include "archive/entry_names.h"
#include "archive/zip64_entry.h"
#include "archive/zip_failure_cause.h"
#include "archive/zip_handle.h"
#include "archive/zip_records.h"
#include "archive/zip_walks.h"
#include "platform/kept_empty_files.h"

namespace archive {

// No archive needs closing here, since no handle outlives the call that opened it.
CUnzipArchive::~CUnzipArchive() = default;

void CUnzipArchive::SetPath(const char16_t* path) {
    const std::u16string_view source = path != nullptr ? std::u16string_view(path) : u"";
    if (!platform::CopyBounded(m_szPath, source)) {
        // Clears the whole array, so that nothing of the former path is left for the next
        // operation to open.
        m_szPath.fill(u'\0');
    }
    // Runs on every call, so setting the same path again also drops the password.
    m_passwords.Forget();
}

void CUnzipArchive::SetPasswordProvider(PasswordProvider* provider) {
    m_passwords.SetProvider(provider);
}

void CUnzipArchive::SetProgressObserver(ProgressObserver* observer) {
    // Only the pointer is kept: the observer must outlive its use here or be replaced, by null if
    // need be.
    m_progress = observer;
}

void CUnzipArchive::SetOutputDir(const char* dir) {
    platform::CopyBounded(g_szOutputDir, dir != nullptr ? std::string_view(dir) : "");
}

int CUnzipArchive::CreatePlaceholders(const CentralDirectory* walked,
                                      platform::KeptEmptyFiles* kept) {
    if (walked == nullptr && kept != nullptr) {
        // Only a walk's placeholders claim kept files: without one, the folder is emptied first.
        kept->DeleteUnclaimed();
    }
    // Only the walk reports progress; without one, neither the observer nor `kept` is passed on.
    const int failed = walked != nullptr
                           ? CreatePlaceholdersFromWalk(m_szPath.data(), *walked, kept, m_progress)
                           : CreatePlaceholdersFromZip(m_szPath.data());
    if (failed != 0) {
        // A stop asked for through the observer is no error to report.
        if (failed != kExtractionCancelled) {
            ShowArchiveError(kUnzipError, kMemberCaption);
        }
        return 0;
    }
    return 1;
}

int CUnzipArchive::ExtractAll(const OutputTarget& target) {
    if (const int result = ExtractAllFromZip(m_szPath.data(), Access(), target); result != 0) {
        // A stop asked for through the observer is no error to report.
        if (result != kExtractionCancelled) {
            ShowArchiveError(kUnzipError, kMemberCaption);
        }
        return 0;
    }
    return 1;
}

int CUnzipArchive::ExtractEntry(const char* name, const OutputTarget& target) {
    if (const int result = ExtractEntryFromZip(m_szPath.data(), name, Access(), target);
        result != 0) {
        if (result != kExtractionCancelled) {
            ShowArchiveError(kRequestAFileError, kMemberCaption);
        }
        return 0;
    }
    return 1;
}

int CUnzipArchive::ExtractEntries(std::span<const char* const> names, const OutputTarget& target) {
    int extracted = 0;
    // The callback gets one result per name. With results of 0, a failure and kExtractionCancelled
    // for three names, it counts 1, shows one box and passes over the third in silence.
    ExtractEntriesFromZip(
        m_szPath.data(), names, Access(),
        [&](std::size_t, int result) {
            if (result == 0) {
                ++extracted;
            } else if (result != kExtractionCancelled) {
                ShowArchiveError(kRequestAFileError, kMemberCaption);
            }
        },
        target);
    return extracted;
}

TestReport CUnzipArchive::TestAll() {
    // No box is added here: the outcome reaches the caller in the report.
    return TestEntriesOfZip(m_szPath.data(), Access());
}

int CUnzipArchive::GetEntryInfo(const char* name, unz_file_info* info) {
    std::string cause;
    const ZipHandle zip = OpenZipAtFirstEntry(m_szPath.data(), cause);
    if (!zip) {
        ShowArchiveError(kErrorOpeningZipFile, kMemberCaption,
                         {kEntryInfoOperation, m_szPath.data()}, cause);
        return 0;
    }
    if (FindEntryByBaseName(zip.get(), name) != 0) {
        return 0;
    }
    ReadCurrentEntryRecord(zip.get(), info);
    // minizip states all ones for sizes that the record leaves to its ZIP64 field.
    static_assert(sizeof(uLong) >= sizeof(ZPOS64_T));
    if (info != nullptr &&
        (info->compressed_size == kZip64Value32 || info->uncompressed_size == kZip64Value32)) {
        // The 64-bit read replaces only the sizes the ZIP64 field holds. A record stating 1000
        // compressed and all ones uncompressed, with 5368709120 in the field, ends as 1000 and
        // 5368709120. If this read fails, the all ones stay and the entry still counts as found.
        unz_file_info64 wide{};
        if (ReadCurrentEntryInfo(zip.get(), ArchiveFileOf(zip), wide) == UNZ_OK) {
            info->compressed_size = wide.compressed_size;
            info->uncompressed_size = wide.uncompressed_size;
        }
    }
    return 1;
}

int CUnzipArchive::ReadComment(char* buffer, std::uint32_t size) {
    const TraceSubject subject{kCommentOperation, m_szPath.data()};
    std::string cause;
    // The comment needs no entry, so OpenZip is enough: an archive whose first record cannot be
    // read can still give its comment.
    ZipHandle zip = OpenZip(m_szPath.data(), cause);
    if (!zip) {
        ShowArchiveError(kErrorOpeningZipFile, kMemberCaption, subject, cause);
        return 0;
    }
    // minizip writes through the buffer pointer whenever the size is not 0.
    const int result = unzGetGlobalComment(zip.get(), buffer, buffer != nullptr ? size : 0);
    // Closes the archive before a box can appear, so the file is not held open while the box is
    // up; `result` no longer needs the handle.
    zip.reset();
    if (result < 0) {
        ShowArchiveError(kErrorReadingZipComment, kMemberCaption, subject,
                         MinizipCause("unzGetGlobalComment", result));
    }
    return result;
}

int CUnzipArchive::GetGlobalInfo(unz_global_info* info) {
    const TraceSubject subject{kArchiveInfoOperation, m_szPath.data()};
    std::string cause;
    ZipHandle zip = OpenZip(m_szPath.data(), cause);
    if (!zip) {
        ShowArchiveError(kErrorOpeningZipFile, kMemberCaption, subject, cause);
        return 0;
    }
    const int result = unzGetGlobalInfo(zip.get(), info);
    zip.reset();
    if (result != UNZ_OK) {
        ShowArchiveError(kErrorReadingZipInfo, kMemberCaption, subject,
                         MinizipCause("unzGetGlobalInfo", result));
        return 0;
    }
    return 1;
}

}  // namespace archive
