/*
 * Turns a failed minizip call into the words of a trace line; nothing here is shown to the user or
 * changes an operation's result. A call that gave a result code is described by that code and its
 * name, while a failed open, which yields only a null handle, is explained by probing the host
 * file again. The probe sees the file as it is now, not as it was when the open failed.
 */
#include "archive/zip_failure_cause.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "archive/archive_messages.h"
#include "archive/zip_handle.h"
#include "platform/device_path.h"
#include "platform/failure_trace.h"
#include "platform/host_entry.h"
#include "platform/unique_fd.h"

namespace archive {

std::string_view MinizipResultName(int result) {
    switch (result) {
        case UNZ_OK:
            return "UNZ_OK";
        case UNZ_END_OF_LIST_OF_FILE:
            return "UNZ_END_OF_LIST_OF_FILE";
        case UNZ_ERRNO:
            return "UNZ_ERRNO";
        case UNZ_PARAMERROR:
            return "UNZ_PARAMERROR";
        case UNZ_BADZIPFILE:
            return "UNZ_BADZIPFILE";
        case UNZ_INTERNALERROR:
            return "UNZ_INTERNALERROR";
        case UNZ_CRCERROR:
            return "UNZ_CRCERROR";
        default:
            break;
    }
    // The inflate errors that unzReadCurrentFile passes through from zlib.
    switch (result) {
        // zlib's -1 needs no case here, since UNZ_ERRNO has the same value and is matched above.
        case Z_STREAM_ERROR:
            return "Z_STREAM_ERROR";
        case Z_DATA_ERROR:
            return "Z_DATA_ERROR";
        case Z_MEM_ERROR:
            return "Z_MEM_ERROR";
        case Z_BUF_ERROR:
            return "Z_BUF_ERROR";
        default:
            return "unknown result";
    }
}

std::string MinizipCause(std::string_view call, int result) {
    std::string cause(call);
    cause += " returned ";
    cause += std::to_string(result);
    cause += " (";
    cause += MinizipResultName(result);
    cause += ")";
    return cause;
}

std::string ZipOpenCause(const char16_t* devicePath) {
    // CUnzipArchive::SetPath turns an over-long path into the empty one, so that case ends here
    // too.
    if (devicePath == nullptr || *devicePath == u'\0') {
        return "no archive path";
    }
    // The reader's open takes the file's own spelling in another letter case, as this does.
    const std::string hostPath =
        platform::ResolveHostPathNoCase(platform::HostPathFromDevice(devicePath));
    // Without O_NONBLOCK, opening a FIFO that has no writer would block before the file type is
    // checked.
    const platform::UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) {
        return platform::ErrnoCause("cannot open", errno);
    }
    struct stat info {};
    // A directory can be opened read-only, so a successful open does not prove a regular file.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "not a regular file";
    }
    return "unzOpen2_64 found no end of central directory record it accepts";
}

std::string CurrentEntryCause(unzFile zip, std::string_view cause) {
    if (!platform::FailureTraceOn()) {
        return {};
    }
    // The whole-name buffer (64 KiB) is kept off the stack.
    auto name = std::make_unique<EntryNameBuffer>();
    // A record that cannot be read leaves an empty terminated name, so the cause is still
    // reported.
    ReadCurrentEntryName(zip, *name);
    return EntryCause(name->data(), cause);
}

}  // namespace archive
