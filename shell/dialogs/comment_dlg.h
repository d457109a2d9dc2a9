#pragma once

// The Comment dialog: the open archive's comment in a read-only, scrolling box, converted with
// the Chinese code page its byte pairs suggest.

#include "framework/dialog.h"
#include "platform/bounded_string.h"

class CCommentDlg : public framework::CDialog {
  public:
    // `archivePath` is the wide path of the archive, at most 259 characters; a longer one is not
    // cut (a cut path could name another archive) and is taken as no archive.
    explicit CCommentDlg(const char16_t* archivePath, framework::CWnd* parent = nullptr);
    ~CCommentDlg() override;

    bool OnInitDialog() override;

  private:
    platform::WidePath m_szArchivePath{};
};
