#include "shell/dialogs/property_dlg.h"

#include <minizip/unzip.h>

#include <optional>
#include <string>
#include <string_view>

#include "archive/unzip_archive.h"
#include "encoding/wide_name_to_bytes.h"
#include "platform/file_search.h"
#include "platform/system_time.h"
#include "platform/text_utf.h"
#include "shell/dialogs/property_texts.h"
#include "view/resource_ids.h"
#include "workspace/grouped_digits.h"
#include "workspace/listing_totals.h"

namespace {

void CopyWhole(platform::WidePath& dest, const char16_t* source) {
    if (source == nullptr) {
        return;
    }
    const std::u16string_view text(source);
    if (text.size() < dest.size()) {
        platform::CopyBounded(dest, text);
    }
}

}  // namespace

CPropertyDlg::CPropertyDlg(std::int32_t mode, const char16_t* archivePath,
                           const char16_t* entryName, framework::CWnd* parent)
    : CDialog(ids::IDD_PROPERTY, parent), m_bArchiveMode(mode) {
    CopyWhole(m_szEntryName, entryName);
    CopyWhole(m_szArchivePath, archivePath);
}

CPropertyDlg::~CPropertyDlg() = default;

bool CPropertyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_bArchiveMode != 0) {
        ShowArchiveProperties();
    } else {
        ShowEntryProperties();
    }
    return true;
}

void CPropertyDlg::FormatThousands(std::uint64_t value, std::array<char16_t, 30>& buffer) {
    // At most 26 characters (18,446,744,073,709,551,615), so the text always fits.
    platform::CopyBounded(buffer, std::u16string_view(workspace::GroupedDigits(value)));
}

void CPropertyDlg::ShowArchiveProperties() {
    const std::u16string_view path = platform::BoundedView(m_szArchivePath);
    const std::size_t slash = path.rfind(u'\\');
    SetDlgItemText(ids::IDC_PROPERTY_NAME,
                   slash == std::u16string_view::npos ? path : path.substr(slash + 1));

    // The archive file itself is the search pattern; when it is gone only the name shows.
    platform::FindData found;
    if (path.empty() || !platform::FileSearch::Start(path, found)) {
        return;
    }
    // The platform reports the last-write time as UTC calendar fields; a person reads the
    // clock of their own zone, as the files extracted from the archive show their times.
    const platform::SystemTime time = platform::LocalSystemTime(found.lastWriteTime);

    SetDlgItemText(ids::IDC_PROPERTY_FILES, platform::Utf8ToUtf16(std::to_string(g_nFileCount)));
    ShowSizes(g_nTotalUnpacked, g_nTotalPacked);
    SetDlgItemText(
        ids::IDC_PROPERTY_MODIFIED,
        property_texts::DateTimeText(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute));
}

void CPropertyDlg::ShowEntryProperties() {
    SetDlgItemText(ids::IDC_PROPERTY_NAME, platform::BoundedView(m_szEntryName));

    platform::NameBytes name{};
    encoding::WideNameToBytes(name.data(), m_szEntryName.data(),
                              static_cast<std::int32_t>(name.size()));
    // The record is cleared first, so an entry that is not found (or an archive that cannot be
    // opened, which has shown its box) shows zero sizes and a zero date instead of leftovers.
    unz_file_info info{};
    archive::CUnzipArchive archive;
    archive.SetPath(m_szArchivePath.data());
    archive.GetEntryInfo(name.data(), &info);

    // The record's sizes, those of its ZIP64 field where it leaves them to one.
    ShowSizes(info.uncompressed_size, info.compressed_size);
    SetDlgItemText(ids::IDC_PROPERTY_FILES, u"1");
    const tm_unz& date = info.tmu_date;
    SetDlgItemText(
        ids::IDC_PROPERTY_MODIFIED,
        property_texts::DateTimeText(static_cast<int>(date.tm_year), static_cast<int>(date.tm_mon),
                                     static_cast<int>(date.tm_mday), static_cast<int>(date.tm_hour),
                                     static_cast<int>(date.tm_min)));
}

void CPropertyDlg::ShowSizes(std::uint64_t unpacked, std::uint64_t packed) {
    std::array<char16_t, 30> text{};
    FormatThousands(packed, text);
    SetDlgItemText(ids::IDC_PROPERTY_PACKED, platform::BoundedView(text));
    text.fill(u'\0');
    FormatThousands(unpacked, text);
    SetDlgItemText(ids::IDC_PROPERTY_UNPACKED, platform::BoundedView(text));
    SetDlgItemText(ids::IDC_PROPERTY_RATIO, property_texts::RatioText(unpacked, packed));
}
