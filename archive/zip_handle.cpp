#include "archive/zip_handle.h"

#include "archive/device_file_stream.h"
#include "archive/dos_date.h"

namespace archive {

ZipHandle OpenZip(const char16_t* devicePath) {
    ZipCloser closer;
    zlib_filefunc64_def functions = DeviceFileFunctions(closer.file.get());
    unzFile zip = unzOpen2_64(devicePath, &functions);
    return ZipHandle(zip, std::move(closer));
}

const DeviceFileStream* ArchiveFileOf(const ZipHandle& zip) {
    return zip && zip.get_deleter().file ? *zip.get_deleter().file : nullptr;
}

ZipHandle OpenZipAtFirstEntry(const char16_t* devicePath) {
    ZipHandle zip = OpenZip(devicePath);
    if (zip && unzGoToFirstFile(zip.get()) != UNZ_OK) {
        zip.reset();
    }
    return zip;
}

void ReadCurrentEntryName(unzFile zip, EntryNameBuffer& name) {
    name.fill('\0');
    // The 32-bit form of unzGetCurrentFileInfo in this minizip writes the record without
    // checking for a null pointer, so a scratch record takes it.
    unz_file_info ignored{};
    unzGetCurrentFileInfo(zip, &ignored, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                          nullptr, 0);
    name.back() = '\0';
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
