#include "archive/extract_encrypted_entry.h"

#include <optional>
#include <string>
#include <vector>

#include "archive/archive_messages.h"
#include "archive/archive_passwords.h"
#include "archive/copy_entry_data.h"
#include "archive/encrypted_entry_reader.h"
#include "archive/entry_base_name.h"
#include "archive/zip_handle.h"
#include "platform/wipe_secret.h"

namespace archive {
namespace {

constexpr int kAnswersAllowed = 3;

enum class Attempt { Extracted, WrongPassword, Failed, Cancelled };

// One try with `password`; every failure but a wrong password has shown its box.
Attempt TryPassword(unzFile zip, const unz_file_info64& info, const std::string& password,
                    const OutputPath& path, platform::ByteFileOutput& output,
                    const EntryAccess& access) {
    EncryptedEntryReader entry(zip, kCopyBufferSize);
    const int opened = entry.Open(password.c_str());
    if (opened == EncryptedEntryReader::kWrongPassword) {
        return Attempt::WrongPassword;
    }
    if (opened != UNZ_OK) {
        ShowArchiveError(kErrorOpenZipFile, kWorkerCaption);
        return Attempt::Failed;
    }
    int lastRead = 0;
    if (const int written = WriteEntryFile(entry, path, output, info, access, lastRead);
        written != 0) {
        return written == kExtractionCancelled ? Attempt::Cancelled : Attempt::Failed;
    }
    entry.Close();
    if (lastRead < 0 || !entry.Verified()) {
        // Data that did not decrypt to the entry: a wrong password that passed the check byte
        // (or damage, which no password mends). Nothing of it stays.
        output.Remove(path.Bytes());
        return Attempt::WrongPassword;
    }
    return Attempt::Extracted;
}

}  // namespace

int ExtractEncryptedEntry(unzFile zip, const unz_file_info64& info, const OutputPath& path,
                          platform::ByteFileOutput& output, const EntryAccess& access) {
    ArchivePasswords* passwords = access.passwords;
    if (UsesStrongEncryption(info) || passwords == nullptr || !passwords->CanAsk()) {
        ShowArchiveError(kErrorOpenZipFile, kWorkerCaption);
        return 1;
    }
    EntryNameBuffer nameBuffer{};
    const auto baseName = EntryBaseName(zip, nameBuffer);
    const std::string_view name = baseName ? *baseName : std::string_view(nameBuffer.data());

    int answers = 0;
    bool afterWrong = false;
    std::vector<std::string> forms;
    if (passwords->Known()) {
        forms.push_back(*passwords->Known());
    }
    for (;;) {
        if (forms.empty()) {
            if (answers == kAnswersAllowed) {
                break;
            }
            ++answers;
            auto answer = passwords->Ask(name, afterWrong);
            if (!answer) {
                break;  // declined
            }
            forms = std::move(*answer);
        }
        Attempt attempt = Attempt::WrongPassword;
        for (std::string& form : forms) {
            if (attempt == Attempt::WrongPassword) {
                attempt = TryPassword(zip, info, form, path, output, access);
                if (attempt == Attempt::Extracted) {
                    passwords->Remember(form);
                }
            }
            platform::WipeSecret(form);
        }
        forms.clear();
        if (attempt == Attempt::Extracted) {
            return 0;
        }
        if (attempt == Attempt::Failed) {
            return 1;
        }
        if (attempt == Attempt::Cancelled) {
            return kExtractionCancelled;
        }
        // A wrong known password is no answer of the person's.
        afterWrong = answers > 0;
    }
    ShowArchiveError(kErrorOpenZipFile, kWorkerCaption);
    return 1;
}

}  // namespace archive
