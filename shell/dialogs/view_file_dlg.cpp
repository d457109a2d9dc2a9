#include "shell/dialogs/view_file_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "encoding/code_page_converter.h"
#include "encoding/code_page_detection.h"
#include "framework/data_exchange.h"
#include "framework/wait_cursor.h"
#include "platform/mapped_file.h"
#include "view/resource_ids.h"

namespace {

// The detection looks at no more than this many bytes, whatever the file's size.
constexpr std::size_t kDetectionBytes = 1000;

}  // namespace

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
    const std::span<const unsigned char> bytes = mapped->Bytes();
    const auto* nul = static_cast<const unsigned char*>(std::memchr(bytes.data(), 0, bytes.size()));
    const std::size_t length =
        nul != nullptr ? static_cast<std::size_t>(nul - bytes.data()) : bytes.size();
    // The converter counts in signed 32-bit units, terminator included.
    if (length >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return;
    }

    // Detection and conversion read the text followed by its terminator: the NUL inside the
    // file, or the one the mapping provides after a text that runs to the end of the file.
    const char* text = reinterpret_cast<const char*>(bytes.data());
    const auto capacity = static_cast<std::int32_t>(length + 1);
    std::optional<framework::SharedText> converted =
        framework::SharedText::Fill(length + 1, [&](char16_t* wide, std::size_t) {
            // A lead byte at position 999 pairs with the byte at 1000, which is still part of
            // the text when the text is longer; a shorter text ends in its terminator.
            const auto scanned = static_cast<std::int32_t>(std::min(length, kDetectionBytes));
            const std::int32_t codePage =
                DetectChineseCodePage(reinterpret_cast<const unsigned char*>(text), scanned);
            const std::int32_t written = BytesToWide(wide, text, capacity, codePage);
            // The converter always terminates within the capacity; the count only bounds the
            // search.
            const std::size_t limit = static_cast<std::size_t>(std::clamp(written, 0, capacity));
            return static_cast<std::size_t>(std::find(wide, wide + limit, u'\0') - wide);
        });
    mapped.reset();
    if (!converted) {
        return;
    }
    m_strText = std::move(*converted);
    UpdateData(false);
}
