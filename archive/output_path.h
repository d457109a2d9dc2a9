#pragma once

// Where the archive operations write: the one output directory, and the path of one output file
// in it.

#include <array>
#include <cstdint>
#include <string_view>

#include "archive/output_target.h"
#include "archive/shown_name.h"
#include "platform/bounded_string.h"
#include "platform/byte_file_output.h"

namespace platform {
class HostFolder;
}

namespace archive {

// The one directory into which placeholders and extracted files are written, as name bytes
// (260 bytes, terminator included). It keeps its value between operations; each caller sets it
// right before the operation that reads it.
extern std::array<char, platform::kMaxPath> g_szOutputDir;

// The path of one output file: the output directory, '\' and a base name, in a 260-byte
// buffer. The separator is added even when the directory already ends with one. A path that
// does not fit with its terminator is kept as not fitting and is never opened: it is treated
// like a file that cannot be created. So a directory that was cut when it was set (259 bytes)
// can never be written into, because every path built on it is longer.
class OutputPath {
  public:
    // `leafCodePage`: the code page the base name's bytes are in, where it is not the ANSI code
    // page (0: the whole path reads through the ANSI code page).
    OutputPath(std::string_view directory, std::string_view baseName,
               std::uint32_t leafCodePage = 0);
    // The file `leafName` in `folder`: the path's bytes are the leaf alone, which fits whenever it
    // fits 260 bytes.
    OutputPath(const platform::HostFolder& folder, std::string_view leafName,
               std::uint32_t leafCodePage = 0);

    bool Fits() const { return m_fits; }
    // False when the directory was empty: no output folder was set, or its name had no form in
    // the names' code page.
    bool HasDirectory() const { return m_hasDirectory; }
    const char* Bytes() const { return m_bytes.data(); }
    // The folder of a leaf path; null for a path in g_szOutputDir.
    const platform::HostFolder* Folder() const { return m_folder; }
    // How the output reads the bytes: the base name in its own code page.
    platform::LeafCodePage Leaf() const { return m_leaf; }
    // The file's own name, the path's last component, in the code page its bytes are in: the
    // name its row shows wherever the file is named as its row (the workspace, a flat
    // extraction).
    ShownName FileName() const;

  private:
    std::array<char, platform::kMaxPath> m_bytes{};
    const platform::HostFolder* m_folder = nullptr;
    bool m_fits = false;
    bool m_hasDirectory = false;
    platform::LeafCodePage m_leaf{};
};

// The output path for `baseName` in g_szOutputDir; `leafCodePage` as for OutputPath.
OutputPath OutputPathInOutputDir(std::string_view baseName, std::uint32_t leafCodePage = 0);
// The output path for `baseName` where `target` puts it: its folder, else g_szOutputDir.
OutputPath OutputPathFor(const OutputTarget& target, std::string_view baseName,
                         std::uint32_t leafCodePage = 0);

}  // namespace archive
