#pragma once

// The data of a current entry under ZIP's traditional encryption, read in fixed steps. This
// minizip is built without decryption (its password open refuses every password), so the entry
// is opened raw through minizip and decrypted here with minizip's own key functions; deflated
// data is then inflated with zlib. The 12-byte encryption header's check byte is the password
// check: a password that it refuses is wrong, and data that a password it lets through does not
// bring to its stated size and CRC-32 after the last step is damaged.

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/traditional_keys.h"
#include "archive/zip64_entry.h"

namespace archive {

class DeviceFileStream;

// Flag bit 0: the entry is encrypted.
bool IsEncryptedEntry(const unz_file_info64& info);
// Encryption this reader cannot undo: method 99 (AES) or flag bit 6 (strong encryption).
bool UsesStrongEncryption(const unz_file_info64& info);

class EncryptedEntryReader {
  public:
    // What Open gives when the check byte refuses the password.
    static constexpr int kWrongPassword = 1;

    // `file`, when given, is the archive file that `zip` reads (ArchiveFileOf): a ZIP64 entry,
    // which minizip cannot open, is read from it (zip64_entry.h).
    EncryptedEntryReader(unzFile zip, unsigned stepSize, const DeviceFileStream* file = nullptr);
    ~EncryptedEntryReader();
    EncryptedEntryReader(const EncryptedEntryReader&) = delete;
    EncryptedEntryReader& operator=(const EncryptedEntryReader&) = delete;

    // Opens the current entry's data with `password` (NUL-terminated bytes): UNZ_OK,
    // kWrongPassword, or a negative result when the data cannot be opened (a method other than
    // stored and deflated, a local header that disagrees, data shorter than its header).
    int Open(const char* password);
    // The next step into `buffer` (at least stepSize bytes): the byte count, 0 at the end, or a
    // negative result when the data is damaged or was not decrypted by the right password.
    int ReadStep(void* buffer);
    // After ReadStep gave 0: the data came to its stated size and CRC-32.
    bool Verified() const {
        return m_lastStep == 0 && m_ended && m_given == m_info.uncompressed_size &&
               m_crc == m_info.crc;
    }
    // Why the data is not Verified, in words for a trace line.
    std::string WhyNotVerified() const;
    // After Open failed on a check of its own rather than minizip's: why, in words for a trace
    // line; empty otherwise.
    const std::string& WhyNotOpened() const { return m_whyNotOpened; }
    int Close();

  private:
    // The stored bytes as they are, still encrypted.
    int ReadStored(unsigned char* buffer, unsigned size);
    int ReadRaw(unsigned char* buffer, unsigned size);
    int InflateStep(unsigned char* buffer);

    unzFile m_zip;
    unsigned m_step;
    const DeviceFileStream* m_file;
    std::optional<Zip64EntryData> m_zip64;  // a ZIP64 entry, read from m_file alone
    std::uint64_t m_zip64Read = 0;
    std::string m_whyNotOpened;
    unz_file_info64 m_info{};
    TraditionalKeys m_keys{};
    bool m_opened = false;
    bool m_deflated = false;
    bool m_streamInit = false;
    bool m_ended = false;
    z_stream m_stream{};
    std::unique_ptr<unsigned char[]> m_input;
    std::uint64_t m_given = 0;
    int m_lastStep = 0;  // ReadStep's last result
    uLong m_crc = crc32(0L, Z_NULL, 0);
};

}  // namespace archive
