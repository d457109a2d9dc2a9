/*
 * Walks an archive's entries in order, reads the data of those that have a base name and gathers
 * the verdicts into one report. Each entry goes through a plain or a decrypting reader into the
 * same loop, which compares byte count and CRC-32 with the entry's record. Damage is noted and the
 * walk goes on; a stop from the observer ends it at once. One password holder lives through the
 * whole walk, so an answer given for one entry serves later ones.
 */
#include "archive/test_entries.h"

#include <zlib.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "archive/archive_messages.h"
#include "archive/archive_passwords.h"
#include "archive/copy_entry_data.h"
#include "archive/encrypted_entry_reader.h"
#include "archive/entry_data_reader.h"
#include "archive/entry_names.h"
#include "archive/entry_renames.h"
#include "archive/progress_observer.h"
#include "archive/zip64_entry.h"
#include "archive/zip_failure_cause.h"
#include "archive/zip_handle.h"
#include "platform/settings.h"
#include "platform/wipe_secret.h"

namespace archive {
namespace {

constexpr std::string_view kTestOperation = "Test";

enum class Outcome { Intact, Damaged, Cancelled };

// How an entry's test ended, with why it failed for the trace line.
struct Checked {
    Outcome outcome = Outcome::Intact;
    std::string cause;
};

Checked Damaged(std::string cause) {
    return {Outcome::Damaged, std::move(cause)};
}

// Tells the observer of one entry's read, and whether it asked to stop.
class EntryProgress {
  public:
    EntryProgress(ProgressObserver* observer, const ShownName& name, std::uint64_t size)
        : m_observer(observer) {
        if (m_observer != nullptr) {
            m_observer->EntryStarted(name, size);
        }
    }
    // Runs on each way out of the read, damage and cancellation included, so a started entry is
    // also reported as ended.
    ~EntryProgress() {
        if (m_observer != nullptr) {
            m_observer->EntryEnded();
        }
    }
    EntryProgress(const EntryProgress&) = delete;
    EntryProgress& operator=(const EntryProgress&) = delete;

    // The observer gets the running total, not the size of this step: steps of 100 and 50 bytes
    // are reported as 100 and 150. Without an observer the read goes on.
    bool Add(std::size_t count) {
        m_done += count;
        return m_observer == nullptr || m_observer->EntryProgress(m_done);
    }

  private:
    ProgressObserver* m_observer;
    std::uint64_t m_done = 0;
};

// Reads `reader` to its end, summing what it hands out. Damaged at a negative step, or when the
// data does not come to the stated size and CRC-32.
template <typename Reader>
Checked ReadAndCheck(Reader& reader, const unz_file_info64& info, EntryProgress& progress) {
    // ReadStep is given no size, so this buffer must be as large as the kCopyBufferSize the
    // readers are constructed with. It starts uninitialised; only the bytes a step reports are
    // used.
    std::array<char, kCopyBufferSize> buffer;
    std::uint64_t size = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const int read = reader.ReadStep(buffer.data());
        if (read < 0) {
            return Damaged("its data cannot be read past byte " + std::to_string(size) +
                           " (result " + std::to_string(read) + ")");
        }
        if (read == 0) {
            break;
        }
        const auto count = static_cast<unsigned>(read);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), count);
        size += count;
        // Asked before the final checks, so a stop at the last step gives Cancelled even when all
        // the data has been read.
        if (!progress.Add(count)) {
            return {Outcome::Cancelled, {}};
        }
    }
    // Compared before the CRC-32 so that short or long data is named as such: 90 bytes read of a
    // stated 100 reports both numbers. An empty entry passes with size 0 and CRC 0.
    if (size != info.uncompressed_size) {
        return Damaged("its data comes to " + std::to_string(size) + " bytes, not the stated " +
                       std::to_string(info.uncompressed_size));
    }
    if (crc != info.crc) {
        return Damaged("its data does not come to its CRC-32");
    }
    return {};
}

// The password forms of one test: the archive's known password, else what the person answered
// the one time they were asked.
class TestPasswords {
  public:
    explicit TestPasswords(ArchivePasswords* passwords) : m_passwords(passwords) {}
    ~TestPasswords() {
        for (std::string& form : m_forms) {
            platform::WipeSecret(form);
        }
    }
    TestPasswords(const TestPasswords&) = delete;
    TestPasswords& operator=(const TestPasswords&) = delete;

    // The forms to try for the entry `name`; empty when there are none.
    const std::vector<std::string>& FormsFor(const ShownName& name) {
        if (m_passwords == nullptr || !m_passwords->CanAsk()) {
            return m_forms;
        }
        // Looked up on each call and ahead of the answered forms, so a password that becomes known
        // during the test takes over for the entries after it.
        if (m_passwords->Known()) {
            m_known = {*m_passwords->Known()};
            return m_known;
        }
        if (!m_asked) {
            // Set before asking, so declining counts as the one answer too: later encrypted
            // entries then get an empty list instead of another question.
            m_asked = true;
            if (auto answer = m_passwords->Ask(name, false)) {
                m_forms = std::move(*answer);
            }
        }
        return m_forms;
    }
    void Opened(const std::string& form) {
        if (m_passwords != nullptr) {
            m_passwords->Remember(form);
        }
    }

  private:
    ArchivePasswords* m_passwords;
    std::vector<std::string> m_forms;
    std::vector<std::string> m_known;
    bool m_asked = false;
};

Checked TestEncryptedEntry(unzFile zip, const DeviceFileStream* file, const unz_file_info64& info,
                           const ShownName& name, TestPasswords& passwords,
                           ProgressObserver* observer) {
    // Decided before FormsFor, so nobody is asked for a password that could not help.
    if (UsesStrongEncryption(info)) {
        return Damaged("strong (AES) encryption cannot be checked");
    }
    // Copied, since a later entry's ask must not change the list being walked.
    const std::vector<std::string> forms = passwords.FormsFor(name);
    if (forms.empty()) {
        return Damaged("encrypted, and no password was given");
    }
    // Stands if no form opens the entry. Once a form opens it but the data fails, that more exact
    // cause replaces this one.
    Checked last = Damaged("encrypted, and the password given does not open it");
    for (const std::string& form : forms) {
        EncryptedEntryReader entry(zip, kCopyBufferSize, file);
        if (entry.Open(form.c_str()) != UNZ_OK) {
            continue;
        }
        // Made once per form that opens, so the observer can see the same entry start and end more
        // than once, with its count back at zero each time.
        EntryProgress progress(observer, name, info.uncompressed_size);
        Checked checked = ReadAndCheck(entry, info, progress);
        entry.Close();
        // A wrong password can pass the opening check by chance, so damage moves on to the next
        // form. If form 1 does not open, form 2 fails its CRC-32 and form 3 reads intact, the
        // entry is intact and only form 3 is remembered. A stop ends the attempts.
        if (checked.outcome != Outcome::Damaged) {
            if (checked.outcome == Outcome::Intact) {
                passwords.Opened(form);
            }
            return checked;
        }
        last = std::move(checked);
    }
    return last;
}

Checked TestCurrentEntry(const ZipHandle& zip, const ShownName& name, TestPasswords& passwords,
                         ProgressObserver* observer) {
    unz_file_info64 info{};
    if (ReadCurrentEntryInfo(zip.get(), ArchiveFileOf(zip), info) != UNZ_OK) {
        return Damaged("its record cannot be read");
    }
    if (IsEncryptedEntry(info)) {
        return TestEncryptedEntry(zip.get(), ArchiveFileOf(zip), info, name, passwords, observer);
    }
    EntryDataReader entry(zip.get(), kCopyBufferSize, ArchiveFileOf(zip));
    if (const int opened = entry.Open(); opened != UNZ_OK) {
        const bool supported =
            info.compression_method == 0 || info.compression_method == Z_DEFLATED;
        // The reader's own reason comes first. Without one, a method other than stored (0) or
        // deflate (8) is blamed, for example method 12, and otherwise the result code is given.
        if (!entry.WhyNotOpened().empty()) {
            return Damaged(entry.WhyNotOpened());
        }
        return Damaged(supported
                           ? "its data cannot be opened (result " + std::to_string(opened) + ")"
                           : "compression method " + std::to_string(info.compression_method) +
                                 " is not supported");
    }
    // Created only after a successful open, so an entry that cannot be opened is never announced
    // to the observer.
    EntryProgress progress(observer, name, info.uncompressed_size);
    Checked checked = ReadAndCheck(entry, info, progress);
    entry.Close();
    return checked;
}

}  // namespace

TestReport TestEntriesOfZip(const char16_t* zipPath, const EntryAccess& access) {
    TestReport report;
    const TraceSubject subject{kTestOperation, zipPath};
    std::string cause;
    const ZipHandle zip = OpenZipAtFirstEntry(zipPath, cause);
    if (!zip) {
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption, subject, cause);
        return report;
    }
    report.opened = true;
    const std::uint32_t codePage = platform::AnsiCodePage();
    // Damaged entries are named as their rows are: entries sharing a base name by the names
    // they were given.
    const EntryRenames renames = EntryRenames::OfZip(zip.get(), codePage);
    // The rename pass used this same handle, and the loop below works on the handle's current
    // entry, so it has to start again from the first one.
    if (const int moved = unzGoToFirstFile(zip.get()); moved != UNZ_OK) {
        report.opened = false;
        ShowArchiveError(kErrorOpeningZipFile, kWorkerCaption, subject,
                         MinizipCause("unzGoToFirstFile", moved));
        return report;
    }
    TestPasswords passwords(access.passwords);
    auto scratch = std::make_unique_for_overwrite<EntryNameScratch>();
    std::size_t position = 0;
    do {
        std::uint32_t own = codePage;
        const auto base = EntryBaseName(zip.get(), *scratch, codePage, own);
        // Counted before the skip below, because renames are looked up by place in the archive. If
        // entry 0 has no base name, entry 1 must still ask for 1, or it would get another entry's
        // name.
        const std::size_t at = position++;
        if (!base) {
            continue;
        }
        const ShownName name{std::string(renames.NameOf(at).value_or(*base)), own};
        const Checked checked = TestCurrentEntry(zip, name, passwords, access.progress);
        // Returns before the count goes up, so the interrupted entry is neither tested nor damaged
        // in the report.
        if (checked.outcome == Outcome::Cancelled) {
            report.cancelled = true;
            return report;
        }
        ++report.tested;
        if (checked.outcome == Outcome::Damaged) {
            // The cause goes only to the trace; the report keeps just the name.
            TraceArchiveFailure(subject, EntryCause(name.bytes, checked.cause));
            report.damaged.push_back(name);
        }
    } while (unzGoToNextFile(zip.get()) == UNZ_OK);
    return report;
}

}  // namespace archive
