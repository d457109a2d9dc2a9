/*
 * Turns the table's text into a path-to-layer map, direct arrows and a set of Qt layers, then
 * answers lookups from them. Parse fills these line by line, checks the names once the last line
 * is read, and ends with FollowArrows, which expands direct arrows into everything a layer can
 * reach. MayInclude and Reach read that expanded map, so it has to be built before they can tell
 * distinct layers apart. Problems are appended to the caller's list and do not stop the parsing.
 */
#include "tests/layers/layer_table.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace layers {
namespace {

// Splits on runs of whitespace, so columns may be aligned freely and a carriage return at the
// line's end is dropped. A blank line gives an empty vector, which Parse has to rule out before it
// reads words[0].
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

bool PathMatches(const std::string& entry, std::string_view path) {
    // The trailing '/' marks a folder: "base/" takes "base/core.h" but not a bare "base". An entry
    // without it has to equal the whole path.
    if (entry.ends_with('/')) {
        return path.starts_with(entry);
    }
    return path == entry;
}

}  // namespace

LayerTable LayerTable::Parse(std::string_view text, std::vector<std::string>& errors) {
    LayerTable table;
    // Arrows and Qt lines may name layers declared further down, so they are checked at the end.
    std::vector<std::pair<int, std::string>> named;
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> words = Words(line);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (words.empty() || words[0].starts_with('#')) {
            continue;
        }
        if (words[0] == "layer" && words.size() >= 3) {
            for (std::size_t i = 2; i < words.size(); ++i) {
                const auto [it, added] = table.m_paths.emplace(words[i], words[1]);
                // emplace leaves an existing entry alone, so the first layer to claim a path keeps
                // it. Repeating a path within one layer is no error.
                if (!added && it->second != words[1]) {
                    errors.push_back(where + words[i] + " is in both " + it->second + " and " +
                                     words[1]);
                }
            }
            // Gives a layer without arrows an empty entry, so that FollowArrows visits it and
            // records an empty reach.
            table.m_arrows[words[1]];
        } else if (words[0] == "arrow" && words.size() >= 4 && words[2] == "->") {
            named.emplace_back(number, words[1]);
            for (std::size_t i = 3; i < words.size(); ++i) {
                table.m_arrows[words[1]].insert(words[i]);
                named.emplace_back(number, words[i]);
            }
        } else if (words[0] == "qt" && words.size() >= 2) {
            for (std::size_t i = 1; i < words.size(); ++i) {
                table.m_qt.insert(words[i]);
                named.emplace_back(number, words[i]);
            }
        } else {
            errors.push_back(where +
                             "expected \"layer NAME PATH...\", \"arrow NAME -> NAME...\" "
                             "or \"qt NAME...\", not \"" +
                             line + "\"");
        }
    }
    std::set<std::string> declared;
    for (const auto& [path, layer] : table.m_paths) {
        declared.insert(layer);
    }
    for (const auto& [line, name] : named) {
        if (!declared.contains(name)) {
            errors.push_back("line " + std::to_string(line) + ": no layer is called " + name);
        }
    }
    table.FollowArrows(errors);
    return table;
}

LayerTable LayerTable::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back("cannot be read");
        return LayerTable();
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), errors);
}

void LayerTable::FollowArrows(std::vector<std::string>& errors) {
    // Depth first from each layer; meeting a layer that is still on the path is a cycle.
    std::function<void(const std::string&, std::vector<std::string>&)> visit;
    visit = [&](const std::string& layer, std::vector<std::string>& path) {
        // An entry in m_reach marks a finished layer. It is written after the layer's targets are
        // done, so a layer still on the path is never mistaken for a finished one.
        if (m_reach.contains(layer)) {
            return;
        }
        path.push_back(layer);
        std::set<std::string> reach;
        for (const std::string& next : m_arrows[layer]) {
            const auto onPath = std::find(path.begin(), path.end(), next);
            if (onPath != path.end()) {
                std::string cycle;
                // With a -> b -> c -> a the path is [a, b, c] when a turns up again, so the text
                // runs from a to the end and closes with a. The arrow that closes the cycle adds
                // nothing to the reach.
                for (auto it = onPath; it != path.end(); ++it) {
                    cycle += *it + " -> ";
                }
                errors.push_back("the arrows lead back: " + cycle + next);
                continue;
            }
            visit(next, path);
            reach.insert(next);
            reach.insert(m_reach[next].begin(), m_reach[next].end());
        }
        path.pop_back();
        m_reach[layer] = std::move(reach);
    };
    // visit adds empty entries to m_arrows for names that are targets but have no entry of their
    // own; walking a copy keeps this loop to the names that were parsed.
    const auto arrows = m_arrows;
    for (const auto& [layer, targets] : arrows) {
        std::vector<std::string> path;
        visit(layer, path);
    }
}

std::string LayerTable::LayerOf(std::string_view path) const {
    std::string best;
    std::size_t bestLength = 0;
    for (const auto& [entry, layer] : m_paths) {
        // For "ui/testing/host.h" both "ui/" (3) and "ui/testing/" (11) match, and the longer wins
        // whatever the map's order. Two different entries of equal length cannot both match one
        // path.
        if (entry.size() > bestLength && PathMatches(entry, path)) {
            best = layer;
            bestLength = entry.size();
        }
    }
    return best;
}

bool LayerTable::MayInclude(const std::string& from, const std::string& to) const {
    if (from == to) {
        return true;
    }
    const auto it = m_reach.find(from);
    return it != m_reach.end() && it->second.contains(to);
}

const std::set<std::string>& LayerTable::Reach(const std::string& layer) const {
    // Static because a reference is returned: it has to outlive the call.
    static const std::set<std::string> kNone;
    const auto it = m_reach.find(layer);
    return it == m_reach.end() ? kNone : it->second;
}

}  // namespace layers
