#include "shell/dialogs/view_file_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "encoding/display_text.h"
#include "framework/data_exchange.h"
#include "framework/wait_cursor.h"
#include "platform/mapped_file.h"
#include "view/resource_ids.h"

CViewFileDlg::CViewFileDlg(const char16_t* filePath, framework::CWnd* parent)
    : CDialog(ids::IDD_VIEW_FILE, parent) {
    if (filePath != nullptr) {
        const std::u16string_view path(filePath);
        if (path.size() < m_szFilePath.size()) {
            platform::CopyBounded(m_szFilePath, path);
        }
    }
}

CViewFileDlg::~CViewFileDlg() = default;

void CViewFileDlg::DoDataExchange(framework::CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    framework::DDX_Text(pDX, ids::IDC_VIEW_TEXT, m_strText);
}

bool CViewFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadFileText();
    return true;
}

void CViewFileDlg::LoadFileText() {
    framework::CWaitCursor wait;

    // An empty path, a missing or unreadable file and an empty file (which cannot be mapped) give
    // no mapping; the box then stays empty. The mapping is released once the text is converted.
    const std::u16string_view path = platform::BoundedView(m_szFilePath);
    std::optional<platform::MappedFile> mapped;
    if (!path.empty()) {
        mapped = platform::MappedFile::OpenTerminated(path);
    }
    if (!mapped) {
        return;
    }
    const std::span<const unsigned char> mappedBytes = mapped->Bytes();
    // The mapping ends in a terminator, which the conversion reads after a text that runs to
    // the end of the file.
    const std::span<const char> bytes(reinterpret_cast<const char*>(mappedBytes.data()),
                                      mappedBytes.size());
    const std::size_t capacity = encoding::DisplayTextCapacity(bytes);
    if (capacity == 0) {
        return;
    }
    std::optional<framework::SharedText> converted =
        framework::SharedText::Fill(capacity, [&](char16_t* wide, std::size_t) {
            return encoding::ConvertDisplayText(bytes, wide,
                                                encoding::DetectionWindow::FirstThousandBytes);
        });
    mapped.reset();
    if (!converted) {
        return;
    }
    m_strText = std::move(*converted);
    UpdateData(false);
}
