#pragma once

// The file-open dialog, run through the modal host. On OK it holds the chosen file's full device
// path.

#include <string>
#include <string_view>
#include <vector>

#include "framework/modal_host.h"

namespace framework {

class CWnd;

inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

class CFileDialog {
  public:
    // Null texts stand for none. `filter` is "Description|pattern|...||".
    CFileDialog(bool openFileDialog, const char16_t* defaultExtension = nullptr,
                const char16_t* fileName = nullptr,
                unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const char16_t* filter = nullptr, CWnd* parent = nullptr);

    // IDOK when a file was chosen, IDCANCEL otherwise.
    int DoModal();

    // The chosen file's full device path; empty before an OK.
    const std::u16string& GetPathName() const { return m_path; }
    // The part of the path after its last backslash.
    std::u16string GetFileName() const;

  private:
    FileDialogRequest m_request;
    std::u16string m_path;
};

// One filter of a "Description|pattern|...||" string.
struct FileFilter {
    std::u16string description;
    std::u16string patterns;  // ';'-separated
};
std::vector<FileFilter> ParseFileFilter(std::u16string_view filter);

}  // namespace framework
