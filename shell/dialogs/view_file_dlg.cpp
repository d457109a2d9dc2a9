#include "shell/dialogs/view_file_dlg.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "encoding/display_text.h"
#include "framework/data_exchange.h"
#include "framework/text_document.h"
#include "framework/text_view.h"
#include "framework/translation.h"
#include "framework/wait_cursor.h"
#include "platform/mapped_file.h"
#include "shell/dialogs/viewed_text.h"
#include "view/resource_ids.h"
#include "view/shown_texts.h"
#include "workspace/grouped_digits.h"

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
    framework::TextView* box = nullptr;
    if (framework::CWnd* item = GetDlgItem(ids::IDC_VIEW_TEXT)) {
        box = dynamic_cast<framework::TextView*>(item->GetSafeHwnd());
    }
    // A long copy of the text shows its progress as the other long work of the program does.
    if (box != nullptr) {
        box->SetCopyProgress(framework::Tr(view::texts::kProgressCopy),
                             [](std::uint64_t done, std::uint64_t total) {
                                 return view::texts::Fill(framework::Tr(view::texts::kBytesOfBytes),
                                                          workspace::GroupedDigits(done),
                                                          workspace::GroupedDigits(total));
                             });
    }
    LoadFileText();
    // The box outlives none of the dialog's members, so its paint may reach this one.
    if (m_progress != nullptr) {
        if (box != nullptr) {
            box->AfterNextPaint([this] { m_progress.reset(); });
        } else {
            m_progress.reset();
        }
    }
    return true;
}

int CViewFileDlg::DoModal() {
    const int result = CDialog::DoModal();
    m_progress.reset();
    return result;
}

void CViewFileDlg::LoadFileText() {
    framework::CWaitCursor wait;

    // An empty path, a missing or unreadable file and an empty file (which cannot be mapped) give
    // no mapping; the box then stays empty. The mapping ends in a terminator, which the
    // conversion reads after a text that runs to the end of the file; it is released with the
    // last holder of the text, the dialog or its box.
    const std::u16string_view path = platform::BoundedView(m_szFilePath);
    if (path.empty()) {
        return;
    }
    std::optional<platform::MappedFile> mapped = platform::MappedFile::OpenTerminated(path);
    if (!mapped) {
        return;
    }
    m_strText = std::make_shared<shell::ViewedText>(std::move(*mapped),
                                                    encoding::DetectionWindow::FirstThousandBytes);
    UpdateData(false);
}

std::u16string CViewFileDlg::GetText() const {
    return m_strText != nullptr ? framework::ConvertedText(*m_strText) : std::u16string();
}
