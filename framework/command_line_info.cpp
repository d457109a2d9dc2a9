#include "framework/command_line_info.h"

namespace framework {

void CCommandLineInfo::ParseParam(std::u16string_view param, bool flag, bool /*last*/) {
    // The first argument that is not a flag names the document to open; flags mean nothing to
    // this framework.
    if (!flag && m_strFileName.empty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

}  // namespace framework
