#pragma once

// The Extract-to dialog: the user picks a location (main memory or a storage card) and a folder
// of that location's "My Documents"; OK composes the destination directory from the two. It
// creates no folder and extracts nothing.

#include <string>
#include <string_view>

#include "framework/combo_box.h"
#include "framework/dialog.h"

class CExtractToDlg : public framework::CDialog {
  public:
    explicit CExtractToDlg(framework::CWnd* parent = nullptr);
    ~CExtractToDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // \My Documents\F in main memory, \C\My Documents\F on the card C; ends in a backslash only
    // when no folder was chosen. Empty until OK.
    const std::u16string& GetDestination() const { return m_strDestination; }

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override;

  private:
    void FillFolderCombo(std::u16string_view pattern);
    void OnSelChangeFolder();
    void OnSelChangeLocation();

    framework::CComboBox m_cbLocation;
    framework::CComboBox m_cbFolder;
    std::u16string m_strFolder;
    std::u16string m_strLocation;
    std::u16string m_strDestination;
};
