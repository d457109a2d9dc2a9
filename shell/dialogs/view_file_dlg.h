#pragma once

// The View-file dialog: the text of one file of the workspace in a read-only, scrolling box. The
// file is mapped read-only, its text runs to the first NUL or the end of the file, and the code
// page is chosen from at most the first 1000 bytes. The file stays mapped while the dialog is
// open, and the box converts the lines it shows, and a selection when it is copied, each as the
// whole text's conversion would (viewed_text.h).

#include <memory>
#include <string>
#include <utility>

#include "framework/dialog.h"
#include "framework/progress_window.h"
#include "framework/text_source.h"
#include "platform/bounded_string.h"

class CViewFileDlg : public framework::CDialog {
  public:
    // `filePath` is the wide path of the file in the workspace, at most 259 characters; a longer
    // one is not cut (a cut path could name another file) and shows an empty box.
    explicit CViewFileDlg(const char16_t* filePath, framework::CWnd* parent = nullptr);
    ~CViewFileDlg() override;

    bool OnInitDialog() override;
    // Closes the progress window it kept, should the text never have shown.
    int DoModal() override;

    // `progress` (the window of the file's extraction, or null) stays up while the dialog maps
    // and reads the file and goes once the box has painted its first screen of text: the person
    // sees the progress window until the text replaces it. A dialog that never shows closes it
    // when it ends.
    void KeepUntilTextShows(std::unique_ptr<framework::ProgressWindow> progress) {
        m_progress = std::move(progress);
    }

    // The text the box shows, converted whole (as one conversion of it would give it).
    std::u16string GetText() const;
    // The text's bytes and their conversion; null when the file gave no text.
    const std::shared_ptr<const framework::TextSource>& Text() const { return m_strText; }

  protected:
    void DoDataExchange(framework::CDataExchange* pDX) override;

  private:
    void LoadFileText();

    std::shared_ptr<const framework::TextSource> m_strText;
    platform::WidePath m_szFilePath{};
    std::unique_ptr<framework::ProgressWindow> m_progress;
};
