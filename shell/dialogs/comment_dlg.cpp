#include "shell/dialogs/comment_dlg.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "archive/unzip_archive.h"
#include "encoding/display_text.h"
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

    archive::CUnzipArchive archive;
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

    // The comment's terminator follows the bytes read; the text is cut at its first NUL.
    const std::span<const char> text(bytes.get(), static_cast<std::size_t>(read));
    std::u16string wide(encoding::DisplayTextCapacity(text), u'\0');
    wide.resize(
        encoding::ConvertDisplayText(text, wide.data(), encoding::DetectionWindow::WholeText));
    SetDlgItemText(ids::IDC_COMMENT_TEXT, wide);
    return true;
}
