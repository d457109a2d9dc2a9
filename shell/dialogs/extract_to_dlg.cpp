#include "shell/dialogs/extract_to_dlg.h"

#include <algorithm>
#include <utility>

#include "framework/data_exchange.h"
#include "framework/modal_host.h"
#include "framework/resource_module.h"
#include "platform/bounded_string.h"
#include "platform/device_path.h"
#include "platform/text_utf.h"
#include "shell/dialogs/recent_folders.h"
#include "view/resource_ids.h"
#include "workspace/find_nth.h"

namespace {

// Every folder of a location's "My Documents".
constexpr std::u16string_view kDocumentsPattern = u"\\My Documents\\*.*";
constexpr std::u16string_view kDocuments = u"My Documents";

std::u16string LoadText(std::uint32_t id) {
    return framework::LoadString(id).value_or(std::u16string());
}

// The text by which the dialog recognises main memory: the Location list's first item, which
// the template adds with the same text.
std::u16string MainMemoryText() {
    return LoadText(ids::IDS_MAIN_MEMORY);
}

// The folder that holds the file at `path`: none for a path without a folder.
std::u16string FolderOf(std::u16string_view path) {
    const std::size_t last = path.find_last_of(u'\\');
    if (last == std::u16string_view::npos) {
        return {};
    }
    // The root keeps its backslash.
    return std::u16string(path.substr(0, last == 0 ? 1 : last));
}

// How a whole folder shows in the Folder list: its host path, as a desktop names it.
std::u16string FolderText(std::u16string_view devicePath) {
    return platform::HostBytesToUtf16(platform::HostPathFromDevice(devicePath));
}

}  // namespace

CExtractToDlg::CExtractToDlg(framework::CWnd* parent, std::u16string archivePath)
    : CDialog(ids::IDD_EXTRACT_TO, parent), m_archivePath(std::move(archivePath)) {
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
    framework::DDX_Check(pDX, ids::IDC_KEEP_FOLDERS, m_bKeepFolders);
    framework::DDX_Check(pDX, ids::IDC_OPEN_FOLDER, m_bOpenFolder);
}

void CExtractToDlg::FillFolderCombo(std::u16string_view pattern) {
    m_folderPaths.clear();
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

void CExtractToDlg::FillFolderPaths(std::vector<std::u16string> folders) {
    if (m_cbFolder.GetCount() > 0) {
        m_cbFolder.ResetContent();
    }
    m_folderPaths = std::move(folders);
    for (std::size_t i = 0; i < m_folderPaths.size(); ++i) {
        m_cbFolder.InsertString(static_cast<int>(i), FolderText(m_folderPaths[i]));
    }
    m_cbFolder.SetCurSel(0);
}

bool CExtractToDlg::IsArchiveFolderItem(int index) const {
    return index >= 0 && index == m_cbLocation.GetCount() - 2;
}

bool CExtractToDlg::IsOtherFolderItem(int index) const {
    return index >= 0 && index == m_cbLocation.GetCount() - 1;
}

bool CExtractToDlg::OnInitDialog() {
    // The framework's part also puts "Main Memory" into the Location list.
    CDialog::OnInitDialog();
    FillFolderCombo(kDocumentsPattern);
    m_cbFolder.SetCurSel(0);
    int n = 1;
    for (;; ++n) {
        platform::WidePath card{};
        if (workspace::FindNthStorageCard(card.data(), n) == 0) {
            break;
        }
        m_cbLocation.InsertString(n, platform::BoundedView(card));
    }
    // After the cards, so that main memory and the cards keep their places.
    m_cbLocation.InsertString(n, LoadText(ids::IDS_ARCHIVE_FOLDER));
    m_cbLocation.InsertString(n + 1, LoadText(ids::IDS_OTHER_FOLDER));
    m_recentFolders = shell::LoadRecentFolders();
    if (m_recentFolders.empty()) {
        m_cbLocation.SetCurSel(0);
    } else {
        // The folders chosen last come first: the newest is where OK extracts at once.
        m_cbLocation.SetCurSel(n + 1);
        m_shownLocation = n + 1;
        FillFolderPaths(m_recentFolders);
    }
    return true;
}

void CExtractToDlg::ShowLocation(int index) {
    m_shownLocation = index;
    if (IsArchiveFolderItem(index)) {
        const std::u16string folder = FolderOf(m_archivePath);
        FillFolderPaths(folder.empty() ? std::vector<std::u16string>{}
                                       : std::vector<std::u16string>{folder});
        return;
    }
    if (IsOtherFolderItem(index)) {
        FillFolderPaths(m_recentFolders);
        return;
    }
    const std::u16string location = index >= 0 ? m_cbLocation.GetLBText(index) : std::u16string();
    if (location == MainMemoryText()) {
        FillFolderCombo(kDocumentsPattern);
    } else {
        std::u16string pattern = u"\\";
        pattern += location;
        pattern += kDocumentsPattern;
        FillFolderCombo(pattern);
    }
}

void CExtractToDlg::ChooseOtherFolder() {
    const std::u16string start =
        m_recentFolders.empty() ? FolderOf(m_archivePath) : m_recentFolders.front();
    const auto chosen =
        framework::CurrentModalHost().ChooseFolder(LoadText(ids::IDS_CHOOSE_FOLDER_TITLE), start);
    if (chosen && !chosen->empty()) {
        std::vector<std::u16string> folders = m_recentFolders;
        folders.erase(std::remove(folders.begin(), folders.end(), *chosen), folders.end());
        folders.insert(folders.begin(), *chosen);
        m_shownLocation = m_cbLocation.GetCurSel();
        FillFolderPaths(std::move(folders));
        return;
    }
    if (!m_recentFolders.empty()) {
        m_shownLocation = m_cbLocation.GetCurSel();
        FillFolderPaths(m_recentFolders);
        return;
    }
    // Nothing to offer: the location shown before stays.
    m_cbLocation.SetCurSel(m_shownLocation);
    ShowLocation(m_shownLocation);
}

void CExtractToDlg::OnSelChangeLocation() {
    const int selected = m_cbLocation.GetCurSel();
    UpdateData(true);
    if (IsOtherFolderItem(selected)) {
        ChooseOtherFolder();
        return;
    }
    ShowLocation(selected);
}

void CExtractToDlg::OnSelChangeFolder() {
    // OK reads the folder from the list itself; a change needs nothing more.
}

void CExtractToDlg::OnOK() {
    UpdateData(true);
    const int location = m_cbLocation.GetCurSel();
    if (IsArchiveFolderItem(location) || IsOtherFolderItem(location)) {
        const int folder = m_cbFolder.GetCurSel();
        m_strDestination.clear();
        if (folder >= 0 && static_cast<std::size_t>(folder) < m_folderPaths.size()) {
            m_strDestination = m_folderPaths[static_cast<std::size_t>(folder)];
        }
        if (IsOtherFolderItem(location) && !m_strDestination.empty()) {
            // A registry that cannot be written only forgets the choice.
            shell::RememberRecentFolder(m_strDestination);
        }
        CDialog::OnOK();
        return;
    }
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
