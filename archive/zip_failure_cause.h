#pragma once

// Why a call into minizip failed, in words for the failure's trace line
// (platform/failure_trace.h): the call, its result code and the code's name.

#include <minizip/unzip.h>

#include <string>
#include <string_view>

namespace archive {

// The name of minizip result `result` ("UNZ_BADZIPFILE"); "UNZ_ERRNO" for -1, the code of a
// failed read; "unknown result" for a code minizip does not define.
std::string_view MinizipResultName(int result);

// "CALL returned -103 (UNZ_BADZIPFILE)".
std::string MinizipCause(std::string_view call, int result);

// Why OpenZip found no archive at `devicePath`: the host file cannot be opened (errno's text),
// is not a regular file, or is one that minizip does not take as an archive.
std::string ZipOpenCause(const char16_t* devicePath);

// `cause` about the entry that `zip` stands on (EntryCause with its whole stored name); empty
// when the trace is off.
std::string CurrentEntryCause(unzFile zip, std::string_view cause);

}  // namespace archive
