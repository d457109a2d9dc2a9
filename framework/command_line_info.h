#pragma once

// The command line as the framework reads it: a file name means "open it", none means "new
// document". Arguments starting with '-' are flags (a '/' starts a host path here, not a flag).

#include <string>
#include <string_view>

namespace framework {

class CCommandLineInfo {
  public:
    enum ShellCommand { FileNew, FileOpen, FileNothing };

    virtual ~CCommandLineInfo() = default;
    // One argument; `flag` when it started with '-' (the '-' removed), `last` for the last one.
    virtual void ParseParam(std::u16string_view param, bool flag, bool last);

    ShellCommand m_nShellCommand = FileNew;
    std::u16string m_strFileName;
};

}  // namespace framework
