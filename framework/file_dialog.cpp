/*
 * Packs the arguments of a file dialog into a request, lets the current modal host run it and
 * keeps the path that comes back. A separate parser splits filter strings into pairs of
 * description and patterns.
 */
#include "framework/file_dialog.h"

#include "framework/command_ids.h"

namespace framework {

CFileDialog::CFileDialog(bool openFileDialog, const char16_t* defaultExtension,
                         const char16_t* fileName, unsigned flags, const char16_t* filter,
                         CWnd* /*parent*/) {
    m_request.openFileDialog = openFileDialog;
    m_request.defaultExtension = defaultExtension != nullptr ? defaultExtension : u"";
    m_request.fileName = fileName != nullptr ? fileName : u"";
    m_request.flags = flags;
    m_request.filter = filter != nullptr ? filter : u"";
}

int CFileDialog::DoModal() {
    // Cleared first, so that a cancelled second run does not leave the path of an earlier one. An
    // empty path from the host counts as a cancel too.
    m_path.clear();
    std::optional<std::u16string> chosen = CurrentModalHost().RunFileDialog(m_request);
    if (!chosen || chosen->empty()) {
        return IDCANCEL;
    }
    m_path = std::move(*chosen);
    return IDOK;
}

std::u16string CFileDialog::GetFileName() const {
    const std::size_t slash = m_path.find_last_of(u'\\');
    return slash == std::u16string::npos ? m_path : m_path.substr(slash + 1);
}

std::vector<FileFilter> ParseFileFilter(std::u16string_view filter) {
    std::vector<FileFilter> filters;
    std::vector<std::u16string_view> fields;
    std::size_t start = 0;
    // "Text|*.txt||" gives the fields "Text", "*.txt" and an empty one, hence one filter. A last
    // field without a partner is dropped by the pairing loop.
    while (start < filter.size()) {
        const std::size_t bar = filter.find(u'|', start);
        const std::size_t end = bar == std::u16string_view::npos ? filter.size() : bar;
        fields.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    // Fields pair up as description and patterns; an empty description ends the list, as the
    // "||" at the end of such strings says.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty()) {
            break;
        }
        filters.push_back({std::u16string(fields[i]), std::u16string(fields[i + 1])});
    }
    return filters;
}

}  // namespace framework
