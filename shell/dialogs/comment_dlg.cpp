#include "shell/dialogs/comment_dlg.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "archive/unzip_archive.h"
#include "encoding/code_page_converter.h"
#include "encoding/code_page_detection.h"
#include "view/resource_ids.h"

CCommentDlg::CCommentDlg(const char16_t* archivePath, framework::CWnd* parent)
    : CDialog(ids::IDD_COMMENT, parent) {
    if (archivePath != nullptr) {
        const std::u16string_view path(archivePath);
        if (path.size() < m_szArchivePath.size()) {
            platform::CopyBounded(m_szArchivePath, path);
        }
    }
}

CCommentDlg::~CCommentDlg() = default;

bool CCommentDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    CUnzipArchive archive;
    archive.SetPath(m_szArchivePath.data());
    unz_global_info info{};
    // Without the global record the comment's size is unknown, so nothing is read or measured:
    // the operation has shown its box and the text box stays empty.
    if (archive.GetGlobalInfo(&info) == 0) {
        return true;
    }

    // The size comes from a 16-bit field of the archive, so n is at most 65,536.
    const std::uint32_t n = static_cast<std::uint32_t>(info.size_comment) + 1;
    const std::unique_ptr<char[]> bytes = std::make_unique<char[]>(n);
    const int read = archive.ReadComment(bytes.get(), n);
    // A negative count is a comment that could not be read, and 0 with a non-empty record an
    // archive that could no longer be opened; either way only the bytes really copied count,
    // and an empty comment of 0 bytes is a valid text.
    if (read < 0 || static_cast<std::uint32_t>(read) >= n) {
        return true;
    }
    bytes[static_cast<std::size_t>(read)] = '\0';

    const auto length = static_cast<std::int32_t>(std::char_traits<char>::length(bytes.get()));
    const std::int32_t codePage =
        DetectChineseCodePage(reinterpret_cast<const unsigned char*>(bytes.get()), length);
    // Each comment byte gives at most one wide character, so n holds the text and its
    // terminator.
    const std::unique_ptr<char16_t[]> wide = std::make_unique<char16_t[]>(n);
    const std::int32_t written =
        BytesToWide(wide.get(), bytes.get(), static_cast<std::int32_t>(n), codePage);
    const std::u16string_view all(wide.get(), static_cast<std::size_t>(std::clamp<std::int32_t>(
                                                  written, 0, static_cast<std::int32_t>(n))));
    SetDlgItemText(ids::IDC_COMMENT_TEXT, all.substr(0, all.find(u'\0')));
    return true;
}
