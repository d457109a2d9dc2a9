#include "archive/extract_current_entry.h"

#include "archive/archive_messages.h"
#include "archive/copy_entry_data.h"
#include "archive/encrypted_entry_reader.h"
#include "archive/entry_data_reader.h"
#include "archive/extract_encrypted_entry.h"
#include "archive/zip64_entry.h"
#include "archive/zip_failure_cause.h"

namespace archive {

int ExtractCurrentEntry(unzFile zip, const OutputPath& path, platform::ByteFileOutput& output,
                        const DeviceFileStream* archiveFile, const EntryAccess& access) {
    // Encrypted data is never copied as it is stored: it is decrypted, or the entry fails.
    unz_file_info64 info{};
    if (ReadCurrentEntryInfo(zip, archiveFile, info) != UNZ_OK) {
        info = {};  // no size to report and no time to give the file
    } else if (IsEncryptedEntry(info)) {
        return ExtractEncryptedEntry(zip, archiveFile, info, path, output, access);
    }
    EntryDataReader entry(zip, kCopyBufferSize, archiveFile);
    if (const int opened = entry.Open(); opened != UNZ_OK) {
        const bool supported =
            info.compression_method == 0 || info.compression_method == Z_DEFLATED;
        ShowArchiveError(
            kErrorOpenZipFile, kWorkerCaption, access.subject,
            CurrentEntryCause(zip, !entry.WhyNotOpened().empty() ? entry.WhyNotOpened()
                                   : supported ? MinizipCause("unzOpenCurrentFile", opened)
                                               : "compression method " +
                                                     std::to_string(info.compression_method) +
                                                     " is not supported"));
        return 1;
    }
    // The entry stays open on the failure paths; closing the archive closes it.
    if (const int written = WriteEntryFile(entry, path, output, info, access); written != 0) {
        return written;
    }
    entry.Close();
    return 0;
}

}  // namespace archive
