#include "archive/extract_encrypted_entry.h"

#include <optional>
#include <string>
#include <vector>

#include "archive/archive_messages.h"
#include "archive/archive_passwords.h"
#include "archive/copy_entry_data.h"
#include "archive/dos_date.h"
#include "archive/encrypted_entry_reader.h"
#include "archive/entry_names.h"
#include "archive/zip_failure_cause.h"
#include "archive/zip_handle.h"
#include "platform/pending_file.h"
#include "platform/settings.h"
#include "platform/wipe_secret.h"

namespace archive {
namespace {

// Counts questions asked, not passwords tried: an answer with several forms uses up one, and the
// known password uses up none.
constexpr int kAnswersAllowed = 3;

// Damaged: the check byte took the password, and the data did not come to its size and CRC-32.
enum class Attempt { Extracted, WrongPassword, Damaged, Failed, Cancelled };

// One try with `password`; every failure but a wrong password and damage has shown its box, and
// `damage` holds why the data failed. The data goes into a pending file that gets the entry's
// name only once it has come to the entry's CRC, so that damage leaves the file of that name as
// it was: a placeholder, or a file extracted before.
Attempt TryPassword(unzFile zip, const DeviceFileStream* file, const unz_file_info64& info,
                    const std::string& password, const OutputPath& path,
                    platform::ByteFileOutput& output, const EntryAccess& access,
                    std::string& damage) {
    EncryptedEntryReader entry(zip, kCopyBufferSize, file);
    const int opened = entry.Open(password.c_str());
    if (opened == EncryptedEntryReader::kWrongPassword) {
        return Attempt::WrongPassword;
    }
    if (opened != UNZ_OK) {
        ShowArchiveError(
            kErrorOpenZipFile, kWorkerCaption, access.subject,
            CurrentEntryCause(zip, !entry.WhyNotOpened().empty()
                                       ? entry.WhyNotOpened()
                                       : MinizipCause("opening its encrypted data", opened)));
        return Attempt::Failed;
    }
    auto pending = path.Fits() ? output.CreatePending(path.Bytes(), kOutputBufferSize, path.Leaf())
                               : std::nullopt;
    if (!pending) {
        ShowArchiveError(kErrorOpeningOutputFiles, kWorkerCaption, access.subject,
                         CreateFailureCause(path, output));
        return Attempt::Failed;
    }
    if (const auto modified = DosDateTimeToPosix(info.dosDate)) {
        pending->Contents().KeepModificationTime(*modified);
    }
    int lastRead = 0;
    bool copied = false;
    bool cancelled = false;
    {
        ProgressScope progress(access.progress, path, info.uncompressed_size);
        copied = CopyEntrySteps(entry, pending->Contents(), lastRead, &progress);
        cancelled = progress.Cancelled();
    }
    const bool closed = pending->Contents().Close();
    if (!copied || (!cancelled && !closed)) {
        ShowArchiveError(kErrorWritingOutputFiles, kWorkerCaption, access.subject,
                         WriteFailureCause("cannot write the pending file of", path,
                                           pending->Contents().Error()));
        return Attempt::Failed;
    }
    if (cancelled) {
        return Attempt::Cancelled;
    }
    entry.Close();
    if (lastRead < 0 || !entry.Verified()) {
        damage = entry.WhyNotVerified();
        return Attempt::Damaged;
    }
    const auto published = output.Publish(std::move(*pending), path.Bytes(), path.Leaf());
    if (published != platform::ByteFileOutput::PublishResult::Published) {
        ShowPublishFailure(published, path, output, access);
        return Attempt::Failed;
    }
    return Attempt::Extracted;
}

}  // namespace

int ExtractEncryptedEntry(unzFile zip, const DeviceFileStream* file, const unz_file_info64& info,
                          const OutputPath& path, platform::ByteFileOutput& output,
                          const EntryAccess& access) {
    ArchivePasswords* passwords = access.passwords;
    if (UsesStrongEncryption(info) || passwords == nullptr || !passwords->CanAsk()) {
        ShowArchiveError(kErrorOpenZipFile, kWorkerCaption, access.subject,
                         CurrentEntryCause(zip, UsesStrongEncryption(info)
                                                    ? "strong (AES) encryption is not supported"
                                                    : "encrypted, and no password can be asked"));
        return 1;
    }
    // The question names the entry as its row does: by the name of the file it is written to,
    // read in that name's own code page.
    ShownName name = path.FileName();
    if (!path.Fits() || name.bytes.empty()) {
        EntryNameBuffer nameBuffer{};
        const auto baseName = EntryBaseName(zip, nameBuffer);
        name = {std::string(baseName ? *baseName : std::string_view(nameBuffer.data())),
                platform::AnsiCodePage()};
    }

    int answers = 0;
    bool afterWrong = false;
    bool declined = false;
    // Why the data failed under a password that the check byte took: no other answer mends it.
    std::optional<std::string> damage;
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
                declined = true;
                break;
            }
            forms = std::move(*answer);
        }
        // The forms of one answer are tried until one extracts: a form that the check byte took
        // by chance does not hide the one that is the entry's.
        Attempt attempt = Attempt::WrongPassword;
        for (std::string& form : forms) {
            if (attempt == Attempt::WrongPassword || attempt == Attempt::Damaged) {
                std::string why;
                attempt = TryPassword(zip, file, info, form, path, output, access, why);
                // A password that the check byte took is the archive's as far as can be told,
                // so the next entry is not asked for it again.
                if (attempt == Attempt::Extracted || attempt == Attempt::Damaged) {
                    passwords->Remember(form);
                }
                if (attempt == Attempt::Damaged) {
                    damage = std::move(why);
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
        if (damage) {
            ShowArchiveError(kErrorReadingZipFile, kWorkerCaption, access.subject,
                             CurrentEntryCause(zip, *damage));
            return 1;
        }
        // A wrong known password is no answer of the person's.
        afterWrong = answers > 0;
    }
    ShowArchiveError(
        kErrorOpenZipFile, kWorkerCaption, access.subject,
        CurrentEntryCause(zip, declined ? "no password was given"
                                        : "wrong password, " + std::to_string(kAnswersAllowed) +
                                              " answers refused"));
    return 1;
}

}  // namespace archive
