#pragma once

// The Extract-to dialog: the user picks a location (main memory or a storage card) and a folder
// of that location's "My Documents", or the folder the archive is in, or any folder through the
// desktop's folder chooser ("Other folder...", whose last three choices are offered first the
// next time); OK composes the destination directory. Two check boxes say whether the entries
// keep their folders and whether the folder is opened once the extraction is done. The dialog
// creates no folder itself (the chooser can) and extracts nothing.

#include <string>
#include <string_view>
#include <vector>

#include "framework/combo_box.h"
#include "framework/dialog.h"

class CExtractToDlg : public framework::CDialog {
  public:
    // `archivePath`, the open archive's device path, gives the "Archive folder" location.
    explicit CExtractToDlg(framework::CWnd* parent = nullptr, std::u16string archivePath = {});
    ~CExtractToDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // \My Documents\F in main memory, \C\My Documents\F on the card C (ending in a backslash
    // only when no folder was chosen); the chosen folder's own device path for "Archive folder"
    // and "Other folder...". Empty until OK.
    const std::u16string& GetDestination() const { return m_strDestination; }
    bool GetKeepFolders() const { return m_bKeepFolders != 0; }
    bool GetOpenFolderWhenDone() const { return m_bOpenFolder != 0; }

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override;

  private:
    void FillFolderCombo(std::u16string_view pattern);
    // The Folder list shows these folders (device paths) by their host paths, the first selected.
    void FillFolderPaths(std::vector<std::u16string> folders);
    void OnSelChangeFolder();
    void OnSelChangeLocation();
    // Whether the Location item `index` is one of the two the dialog adds after the cards.
    bool IsArchiveFolderItem(int index) const;
    bool IsOtherFolderItem(int index) const;
    void ShowLocation(int index);
    void ChooseOtherFolder();

    framework::CComboBox m_cbLocation;
    framework::CComboBox m_cbFolder;
    std::u16string m_strFolder;
    std::u16string m_strLocation;
    std::u16string m_strDestination;
    int m_bKeepFolders = 0;
    int m_bOpenFolder = 0;
    std::u16string m_archivePath;
    // The device paths of the Folder list's items while it shows whole folders.
    std::vector<std::u16string> m_folderPaths;
    std::vector<std::u16string> m_recentFolders;
    // The location shown before "Other folder...", to go back to when the chooser is cancelled.
    int m_shownLocation = 0;
};
