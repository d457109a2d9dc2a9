#include "archive/zip_handle.h"

#include <algorithm>

#include "archive/device_file_stream.h"
#include "archive/dos_date.h"
#include "archive/zip_failure_cause.h"
#include "platform/failure_trace.h"

namespace archive {

ZipHandle OpenZip(const char16_t* devicePath) {
    ZipCloser closer;
    zlib_filefunc64_def functions = DeviceFileFunctions(closer.file.get());
    unzFile zip = unzOpen2_64(devicePath, &functions);
    if (zip != nullptr && *closer.file != nullptr) {
        // The open ends on the first central record, read from where minizip's offsets put it:
        // its last seek from the start of the file went there, past the bytes in front.
        const std::uint64_t first = LastPositionSet(**closer.file);
        const std::uint64_t offset = unzGetOffset64(zip);
        NotePlacement(**closer.file, {offset <= first ? first - offset : 0, first});
    }
    return ZipHandle(zip, std::move(closer));
}

ZipHandle OpenZip(const char16_t* devicePath, std::string& cause) {
    ZipHandle zip = OpenZip(devicePath);
    // Asked only on a failure that is traced: it opens the file once more.
    if (!zip && platform::FailureTraceOn()) {
        cause = ZipOpenCause(devicePath);
    }
    return zip;
}

const DeviceFileStream* ArchiveFileOf(const ZipHandle& zip) {
    return zip && zip.get_deleter().file ? *zip.get_deleter().file : nullptr;
}

ZipHandle OpenZipAtFirstEntry(const char16_t* devicePath) {
    std::string cause;
    return OpenZipAtFirstEntry(devicePath, cause);
}

ZipHandle OpenZipAtFirstEntry(const char16_t* devicePath, std::string& cause) {
    ZipHandle zip = OpenZip(devicePath, cause);
    if (!zip) {
        return zip;
    }
    if (const int result = unzGoToFirstFile(zip.get()); result != UNZ_OK) {
        cause = MinizipCause("unzGoToFirstFile", result);
        zip.reset();
    }
    return zip;
}

unsigned long ReadCurrentEntryName(unzFile zip, EntryNameBuffer& name) {
    // The 32-bit form of unzGetCurrentFileInfo in this minizip writes the record without
    // checking for a null pointer, so a record is always passed. The buffer is not cleared: the
    // stored length says where the name ends, and clearing 64 KiB per entry would cost more
    // than the walk.
    unz_file_info info{};
    if (unzGetCurrentFileInfo(zip, &info, name.data(), static_cast<uLong>(name.size() - 1), nullptr,
                              0, nullptr, 0) != UNZ_OK) {
        name[0] = '\0';
        return 0;
    }
    name[std::min<std::size_t>(info.size_filename, name.size() - 1)] = '\0';
    return info.flag;
}

int OpenCurrentEntry(unzFile zip) {
    unz_file_info info{};
    const int result = unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        return result;
    }
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
        return UNZ_BADZIPFILE;
    }
    return unzOpenCurrentFile(zip);
}

void ReadCurrentEntryRecord(unzFile zip, unz_file_info* info) {
    if (unzGetCurrentFileInfo(zip, info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info != nullptr) {
        info->tmu_date = DecodeDosDateTime(info->dosDate);
    }
}

}  // namespace archive
