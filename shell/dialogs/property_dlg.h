#pragma once

// The Property dialog: read-only properties of the open archive as a whole (archive mode, from
// the last listing's totals and the archive file's last-write time) or of one file in it (entry
// mode, from the entry's record).

#include <array>
#include <cstdint>

#include "framework/dialog.h"
#include "platform/bounded_string.h"

class CPropertyDlg : public framework::CDialog {
  public:
    // `mode` non-zero: archive mode. `entryName` may be null (archive mode). Paths and names of
    // more than 259 characters are not cut, since a cut one could name something else: they are
    // taken as empty.
    CPropertyDlg(std::int32_t mode, const char16_t* archivePath, const char16_t* entryName,
                 framework::CWnd* parent = nullptr);
    ~CPropertyDlg() override;

    bool OnInitDialog() override;

    // The decimal text of `value` with thousands separators, into `buffer` (zero-filled by the
    // caller) with its terminator. Uses nothing of the dialog.
    static void FormatThousands(std::uint64_t value, std::array<char16_t, 30>& buffer);

  private:
    void ShowArchiveProperties();
    void ShowEntryProperties();
    // Packed size, file size and ratio.
    void ShowSizes(std::uint64_t unpacked, std::uint64_t packed);

    platform::WidePath m_szArchivePath{};
    platform::WidePath m_szEntryName{};
    std::int32_t m_bArchiveMode = 0;
};
