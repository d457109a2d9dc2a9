#pragma once

// The View-file dialog: the text of one file of the workspace in a read-only, scrolling box. The
// file is mapped read-only, its text runs to the first NUL or the end of the file, and the code
// page is chosen from at most the first 1000 bytes before the whole text is converted once,
// straight into the text that the dialog and its box share.

#include <string_view>

#include "framework/dialog.h"
#include "framework/shared_text.h"
#include "platform/bounded_string.h"

class CViewFileDlg : public framework::CDialog {
  public:
    // `filePath` is the wide path of the file in the workspace, at most 259 characters; a longer
    // one is not cut (a cut path could name another file) and shows an empty box.
    explicit CViewFileDlg(const char16_t* filePath, framework::CWnd* parent = nullptr);
    ~CViewFileDlg() override;

    bool OnInitDialog() override;

    // The text the box shows.
    std::u16string_view GetText() const { return m_strText.View(); }

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override;

  private:
    void LoadFileText();

    framework::SharedText m_strText;
    platform::WidePath m_szFilePath{};
};
