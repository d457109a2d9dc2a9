#pragma once

// ExtractCurrentEntry for an encrypted entry. Traditional encryption is undone with the archive's
// known password, else with what the person answers: an answer that the check byte refuses is
// wrong and asked for again. Three wrong answers, a declined one, strong encryption or no
// password provider fail the entry like one whose data cannot be opened: "Error open ZIP file",
// and nothing is left written for it. Data that a password the check byte took does not bring to
// the stated size and CRC-32 is damaged: it fails as damaged plain data does, "Error reading ZIP
// file", unasked again, its data dropped unnamed, and a file of the entry's name stays as it was.
// The results are those of ExtractCurrentEntry.

#include <minizip/unzip.h>

#include "archive/entry_access.h"
#include "archive/output_path.h"
#include "platform/byte_file_output.h"

namespace archive {

class DeviceFileStream;

// `file` is the archive file that `zip` reads, if given (EncryptedEntryReader).
int ExtractEncryptedEntry(unzFile zip, const DeviceFileStream* file, const unz_file_info64& info,
                          const OutputPath& path, platform::ByteFileOutput& output,
                          const EntryAccess& access);

}  // namespace archive
