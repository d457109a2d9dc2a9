#pragma once

// The table of layers (layers.txt): which folders and files make up each layer, which layers each
// one may include, and which may include Qt.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

class LayerTable {
  public:
    // Reads the table's text. Each problem (a line it cannot read, an arrow to a layer that is not
    // declared, a path given to two layers, arrows that lead back to where they started) is added
    // to errors as one line; the table keeps what it could read.
    static LayerTable Parse(std::string_view text, std::vector<std::string>& errors);

    // Parse over the text of a file; a file that cannot be read is one error.
    static LayerTable Load(const std::filesystem::path& file, std::vector<std::string>& errors);

    // The layer holding a path relative to the tree root, with '/' separators: the one whose
    // matching path is the longest. Empty when no layer holds it.
    std::string LayerOf(std::string_view path) const;

    // True when `from` is `to` or reaches it along the arrows.
    bool MayInclude(const std::string& from, const std::string& to) const;

    bool MayIncludeQt(const std::string& layer) const { return m_qt.contains(layer); }

    // What a layer reaches along the arrows, in name order; for messages.
    const std::set<std::string>& Reach(const std::string& layer) const;

  private:
    void FollowArrows(std::vector<std::string>& errors);

    std::map<std::string, std::string> m_paths;  // path -> layer
    std::map<std::string, std::set<std::string>> m_arrows;
    std::map<std::string, std::set<std::string>> m_reach;
    std::set<std::string> m_qt;
};

}  // namespace layers
