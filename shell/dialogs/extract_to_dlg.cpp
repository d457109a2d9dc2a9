#include "shell/dialogs/extract_to_dlg.h"

#include "framework/data_exchange.h"
#include "framework/resource_module.h"
#include "platform/bounded_string.h"
#include "view/resource_ids.h"
#include "workspace/find_nth.h"

namespace {

// Every folder of a location's "My Documents".
constexpr std::u16string_view kDocumentsPattern = u"\\My Documents\\*.*";
constexpr std::u16string_view kDocuments = u"My Documents";

// The text by which the dialog recognises main memory: the Location list's first item, which
// the template adds with the same text.
std::u16string MainMemoryText() {
    return framework::LoadString(ids::IDS_MAIN_MEMORY).value_or(std::u16string());
}

}  // namespace

CExtractToDlg::CExtractToDlg(framework::CWnd* parent) : CDialog(ids::IDD_EXTRACT_TO, parent) {
    OnSelChange(ids::IDC_FOLDER, [this] { OnSelChangeFolder(); });
    OnSelChange(ids::IDC_LOCATION, [this] { OnSelChangeLocation(); });
}

CExtractToDlg::~CExtractToDlg() = default;

void CExtractToDlg::DoDataExchange(framework::CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    framework::DDX_Control(pDX, ids::IDC_LOCATION, m_cbLocation);
    framework::DDX_Control(pDX, ids::IDC_FOLDER, m_cbFolder);
    framework::DDX_CBString(pDX, ids::IDC_FOLDER, m_strFolder);
    framework::DDX_CBString(pDX, ids::IDC_LOCATION, m_strLocation);
}

void CExtractToDlg::FillFolderCombo(std::u16string_view pattern) {
    if (m_cbFolder.GetCount() > 0) {
        m_cbFolder.ResetContent();
    }
    // Inserted by position, so the folders keep the enumeration's order although the control
    // carries the sorted style.
    const std::u16string terminated(pattern);
    for (int n = 1;; ++n) {
        platform::WidePath name{};
        if (!workspace::FindNthEntry(name.data(), n, terminated.c_str(), true)) {
            break;
        }
        m_cbFolder.InsertString(n - 1, platform::BoundedView(name));
    }
    m_cbFolder.SetCurSel(0);
}

bool CExtractToDlg::OnInitDialog() {
    // The framework's part also puts "Main Memory" into the Location list.
    CDialog::OnInitDialog();
    FillFolderCombo(kDocumentsPattern);
    m_cbFolder.SetCurSel(0);
    for (int n = 1;; ++n) {
        platform::WidePath card{};
        if (workspace::FindNthStorageCard(card.data(), n) == 0) {
            break;
        }
        m_cbLocation.InsertString(n, platform::BoundedView(card));
    }
    m_cbLocation.SetCurSel(0);
    return true;
}

void CExtractToDlg::OnSelChangeLocation() {
    const std::u16string mainMemory = MainMemoryText();
    const int selected = m_cbLocation.GetCurSel();
    const std::u16string location =
        selected >= 0 ? m_cbLocation.GetLBText(selected) : std::u16string();
    UpdateData(true);
    if (location == mainMemory) {
        FillFolderCombo(kDocumentsPattern);
    } else {
        std::u16string pattern = u"\\";
        pattern += location;
        pattern += kDocumentsPattern;
        FillFolderCombo(pattern);
    }
}

void CExtractToDlg::OnSelChangeFolder() {
    // OK reads the folder from the list itself; a change needs nothing more.
}

void CExtractToDlg::OnOK() {
    UpdateData(true);
    const std::u16string mainMemory = MainMemoryText();
    if (m_strLocation == mainMemory) {
        m_strLocation = kDocuments;
    } else {
        m_strLocation += u'\\';
        m_strLocation += kDocuments;
    }
    m_strDestination.clear();
    m_strDestination += u'\\';
    m_strDestination += m_strLocation;
    m_strDestination += u'\\';
    m_strDestination += m_strFolder;
    CDialog::OnOK();
}
