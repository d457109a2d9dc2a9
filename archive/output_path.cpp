/*
 * Builds the bytes of one output path, either directory, backslash and base name or a bare leaf
 * under a host folder, and later cuts the leaf back out for display. The two free functions choose
 * between these forms from the target.
 */
#include "archive/output_path.h"

#include <cstring>

#include "archive/entry_names.h"
#include "platform/settings.h"

namespace archive {

// Empty until the workspace is set up when the view is built.
std::array<char, platform::kMaxPath> g_szOutputDir{};

OutputPath::OutputPath(std::string_view directory, std::string_view baseName,
                       std::uint32_t leafCodePage)
    : m_leaf{directory.size() + 1, leafCodePage} {
    // An empty directory names no folder (see SetOutputDir), never the device's root.
    m_hasDirectory = !directory.empty();
    // The chain stops at the first step that fails. "C:\Out" with "a.txt" takes 6 + 1 + 5 bytes,
    // and the leaf starts at 7.
    m_fits = m_hasDirectory && platform::CopyBounded(m_bytes, directory) &&
             platform::AppendBounded(m_bytes, std::string_view("\\")) &&
             platform::AppendBounded(m_bytes, baseName);
}

// Only the folder's address is kept, so the folder must outlive the path.
OutputPath::OutputPath(const platform::HostFolder& folder, std::string_view leafName,
                       std::uint32_t leafCodePage)
    : m_folder(&folder), m_leaf{0, leafCodePage} {
    m_hasDirectory = true;
    m_fits = platform::CopyBounded(m_bytes, leafName);
}

ShownName OutputPath::FileName() const {
    const std::uint32_t codePage =
        m_leaf.codePage != 0 ? m_leaf.codePage : platform::AnsiCodePage();
    const std::string_view bytes(m_bytes.data(), ::strnlen(m_bytes.data(), m_bytes.size()));
    // With an empty directory the buffer is empty while the leaf starts at 1; substr would throw
    // without the clamp, which gives an empty leaf instead.
    const std::string_view leaf = bytes.substr(std::min(m_leaf.start, bytes.size()));
    return {std::string(RequestBaseName(leaf, codePage)), codePage};
}

OutputPath OutputPathInOutputDir(std::string_view baseName, std::uint32_t leafCodePage) {
    return OutputPath(platform::BoundedView(g_szOutputDir), baseName, leafCodePage);
}

OutputPath OutputPathFor(const OutputTarget& target, std::string_view baseName,
                         std::uint32_t leafCodePage) {
    return target.folder != nullptr ? OutputPath(*target.folder, baseName, leafCodePage)
                                    : OutputPathInOutputDir(baseName, leafCodePage);
}

}  // namespace archive
