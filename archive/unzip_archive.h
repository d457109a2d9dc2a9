#pragma once

// CUnzipArchive: the accessor of one archive, named by its wide device path. Every operation
// opens the archive, works and closes it before it returns; nothing is cached. Failures are
// shown at once in error message boxes and the caller gets only a flag: the members return 1
// for success and 0 for failure, after adding their summary box ("Unzip") to the worker's.
// The one thing kept between operations is the password of the archive's encrypted entries,
// from the first entry it opened until the path changes or it is forgotten.

#include <minizip/unzip.h>

#include <cstdint>
#include <span>

#include "archive/archive_passwords.h"
#include "archive/entry_access.h"
#include "archive/output_path.h"
#include "archive/output_target.h"
#include "archive/progress_observer.h"
#include "archive/test_entries.h"
#include "platform/bounded_string.h"

namespace platform {
class KeptEmptyFiles;
}

namespace archive {

class CentralDirectory;

class CUnzipArchive {
  public:
    CUnzipArchive() = default;
    virtual ~CUnzipArchive();

    // Copies the archive's wide path. A path of more than 259 characters is not cut, since a
    // cut path could name another file: it is replaced by the empty path, which never opens.
    // The password of the archive named before is forgotten.
    void SetPath(const char16_t* path);

    // Where ExtractAll and ExtractEntry ask for the password of an encrypted entry; null (the
    // start) refuses encrypted entries. The provider must outlive this object or be replaced.
    void SetPasswordProvider(PasswordProvider* provider);
    // Forgets the archive's password, as when the archive is closed.
    void ForgetPassword() { m_passwords.Forget(); }
    // Where ExtractAll and ExtractEntry report the progress of the entries they copy, and learn
    // whether to stop (they then return 0 without a box); null reports nothing.
    void SetProgressObserver(ProgressObserver* observer);
    // The path every operation opens.
    const char16_t* GetPath() const { return m_szPath.data(); }

    // Sets g_szOutputDir for every CUnzipArchive. A directory of more than 259 bytes is cut to
    // 259; every output path built on it is then too long, so nothing is written anywhere. An
    // empty directory names no folder either: every output file then fails.
    void SetOutputDir(const char* dir);

    // One empty placeholder per file entry in g_szOutputDir. With `walked`, a walk of this
    // archive made earlier in the same open, the entries come from it instead of a walk of their
    // own; and with `kept` as well, the files the clearing of g_szOutputDir kept for it serve
    // (CreatePlaceholdersFromWalk).
    int CreatePlaceholders(const CentralDirectory* walked = nullptr,
                           platform::KeptEmptyFiles* kept = nullptr);
    // Every file entry, flat into `target` (by default g_szOutputDir).
    int ExtractAll(const OutputTarget& target = {});
    // The entry whose base name matches that of `name` (bare name or whole path), into `target`.
    int ExtractEntry(const char* name, const OutputTarget& target = {});
    // ExtractEntry for each of `names` in turn, with its results and boxes in that order, the
    // entries written at once by the pool; the number of names extracted.
    int ExtractEntries(std::span<const char* const> names, const OutputTarget& target = {});

    // Reads every file entry and checks it against its size and CRC-32 (test_entries.h), with
    // the progress observer and the password provider of the extractions.
    TestReport TestAll();

    // Fills `info` from the entry whose base name matches; 1 when found, else 0 and the record
    // is untouched. A box only when the archive cannot be opened.
    int GetEntryInfo(const char* name, unz_file_info* info);

    // Copies up to `size` comment bytes into `buffer`, NUL-terminated when the buffer is
    // larger than the comment. The number of bytes copied; 0 when the archive cannot be
    // opened; negative when the comment cannot be read.
    int ReadComment(char* buffer, std::uint32_t size);

    // Fills `info` with the archive's entry count and comment length; 1 on success, else 0.
    int GetGlobalInfo(unz_global_info* info);

  private:
    // The workers name the operation and the archive in its trace subject.
    EntryAccess Access() { return {&m_passwords, m_progress, {}}; }

    platform::WidePath m_szPath{};
    ArchivePasswords m_passwords;
    ProgressObserver* m_progress = nullptr;
};

}  // namespace archive
